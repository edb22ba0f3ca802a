// The init layer's data-update phase: the patch-list reply, the patch-list document, the card
// archives and the patch files.

#include <json/value.h>

#include "engine/Trace.h"
#include "game/zq/ui/init/ZQInitLayer.h"
#include "manager/ReplyCheck.h"
#include "network/CCHttpData.h"

void ZQInitLayer::res_patchlist(CCHttpData* reply) {
    Json::Value answer;
    if (!sortReply("patchlist", reply, kRetryPatchList, answer)) return;
    m_bPatchListAnswered = true;
}

void ZQInitLayer::res_get_patchXmlfile(CCHttpData*) {}
void ZQInitLayer::startCardDownload() {}
void ZQInitLayer::schedule_CardZipDownload(float) {}
void ZQInitLayer::schedule_DownloadProgess(float) {}
void ZQInitLayer::cardZipDownloadCallback(bool) {}
void ZQInitLayer::downloadPatchFileURL() {}
void ZQInitLayer::saveDownloadedPatchFile(CCHttpData*) {}
