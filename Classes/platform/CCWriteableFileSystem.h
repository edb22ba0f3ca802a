#pragma once
// The game's writable storage: the first-run install (the packaged assets copied by the asset
// file list, then the resource archive unpacked), ZIP extraction of downloaded archives, the
// version stamp "copycomplete.txt" that marks an install as complete, the blanking of unpacked
// archives, folder creation, existence probes for resource files, the install's progress
// counters and the text codecs of stored snapshots.
//
// All state is process-wide; instances carry nothing. The install operations (initializeData,
// copyfile, ExtractZip, delFile, finalizeStep) run on the install thread during the first run
// while the GL thread polls getProgress(); the counters are atomic and the remaining state is
// locked, so that is safe. Everything else runs on the GL thread. None of these operations emits
// trace events (the trace seam belongs to the GL thread): the caller traces the outcome.
//
// A failed extraction must never count as installed: after ExtractZip fails, delFile refuses to
// blank that archive and finalizeStep refuses to stamp until that same archive has been extracted
// successfully, however many other archives succeed in between. The stamp therefore means every
// archive of the step was extracted. The usual sequence "ExtractZip, delFile, finalizeStep" leaves
// a failed archive and a missing stamp behind, and the next attempt starts again;
// initializeData begins a new step and forgets earlier failures.

#include <cstdint>
#include <string>

class CCWriteableFileSystem {
 public:
    // The data version of this build's assets: the "data_version" build setting ("18010820"
    // unless a settings file gives another). An install stamped with this number or a larger
    // one is current; a smaller stamp or none means a full copy with overwriting. Any thread.
    static std::string strVersion();

    // The string table's "Locale" value (the language folder name), used in the names of the
    // file list and the resource archive and in locale image probes. "en" until set. Set on the
    // GL thread before the install thread starts; any thread may read it.
    static void setLocale(const std::string& locale);
    static std::string locale();

    // True when path can be accessed (both answer the same: an existence test).
    static bool FileExists(const std::string& path);
    static bool DirectoryExists(const std::string& path);

    // Creates every missing folder along path, from the root down, with mode (callers pass
    // 0755). True at once when the folder exists; true when it exists afterwards. False for a
    // path through a symbolic link below the writable root (engine::writableWithoutLinks).
    [[nodiscard]] static bool mkdir_recur(const std::string& path, unsigned mode);

    // Current count / maximum count of the running copy or extraction, between 0 and 1; 0 while
    // the maximum count is 0. Any thread.
    static float getProgress();
    static std::int32_t currentCount();
    static std::int32_t maximumCount();

    // The first-run copy. resourcePath is the packaged assets' folder (absolute, or relative to
    // the engine's assets root) and writablePath the writable folder, each ending in "/".
    // Returns false when the install is current (nothing copied; progress 1); true otherwise,
    // also when the file list cannot be read (nothing copied). Files that cannot be copied are
    // skipped; the copy goes on.
    [[nodiscard]] static bool initializeData(const std::string& resourcePath,
                                             const std::string& writablePath);

    // Copies one file-list entry ("./" followed by a relative path) from resourcePath to
    // writablePath, making the target's folder. Keeps an existing target unless a full copy is
    // running. True when the file was written (atomically, without a flush: finalizeStep makes it
    // durable with the rest of the step).
    [[nodiscard]] static bool copyfile(const std::string& resourcePath, const std::string& writablePath,
                                       const std::string& entry);

    // "Resources_" + locale() + ".zip": the resource archive's name.
    static std::string getResourceFile();

    // Unpacks the archive at zipPath into destPath by ZipExtractor's rules, counting files
    // written (current) against all entries (maximum). True when every entry was handled; false
    // on the first failure (what was written stays).
    [[nodiscard]] static bool ExtractZip(const std::string& zipPath, const std::string& destPath);

    // Blanks an unpacked archive: the file is truncated to the 20 characters "this file has
    // delete". True when written; false when it cannot be opened, is or lies behind a symbolic
    // link, or is an archive whose extraction failed in this step (then it is left whole).
    [[nodiscard]] static bool delFile(const std::string& path);

    // Writes the installed version into "copycomplete.txt" of the writable folder (atomically),
    // after flushing to disk every file that copyfile and ExtractZip wrote since the last stamp.
    // False when it cannot be written, when those files cannot be flushed, or when any archive of
    // the step is not extracted (an extraction failed and was not redone successfully): nothing
    // is stamped.
    [[nodiscard]] static bool finalizeStep();

    // Existence probes below the writable folder. Names are joined by SafePath: a name that is
    // not a plain relative path exists nowhere.
    static bool isCardFileExist(const std::string& name);            // "ZQ/Image/avatar/" + name
    static bool isCardFileExist2(const std::string& path);           // path (an absolute one as given)
    static bool isImageFileExist(const std::string& name);           // "ZQ/Image/" + name
    static bool isLocaleImageFileExist(const std::string& name);     // "ZQ/" + locale + "/Image/" + name
    static bool isUserDataFileExist(const std::string& name);        // "ZQ/" + name
    static bool isCachesUserDataFileExist(const std::string& name);  // "ZQ/" + name below the caches folder

    // Text codecs. Pure: any thread.
    // The Base64 text of text's bytes.
    static std::string StringToBase64(const std::string& text);
    // The Base64 text of the zlib-compressed bytes of text.
    static std::string StringToCompressedBase64(const std::string& text);
    // The inverse: the empty text when the input is not Base64 of zlib data or inflates to more
    // than Inflater::kDefaultCap bytes.
    static std::string CompressedBase64ToString(const std::string& text);
};
