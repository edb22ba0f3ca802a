/*
 * Turns script text into a list of steps, or into a single error that names the file and line.
 * parseScript cuts the text into lines and gives each step line a fresh LineParser and ScriptStep;
 * line() reads the trigger, then action() checks the command's arguments and fills the step's
 * fields. Words come from readToken, which is called with an offset into the line, so a caller can
 * look at a word and leave it for the next reader. A function that fails returns false after
 * storing a reason, and the first failure ends the whole parse. parseDeviceOutcome runs the same
 * tokenizer and outcome() on one outcome outside a script.
 */
#include "host/Script.h"

#include "host/Numbers.h"

#include <cmath>
#include <limits>

namespace host {

namespace {

// One word of a line with its quotes and escapes already resolved. The quoted flag has to survive,
// because quoting takes away a word's special meaning: none, - and the trigger words count as such
// only when unquoted.
struct Token {
    std::string text;
    bool quoted = false;
    std::size_t end = 0;  // offset just past the token in the line
};

// The carriage return is a blank so that lines ending in CR LF parse like lines ending in LF. The
// newline is not in the set: parseScript has already cut the text at it, and parseDeviceOutcome
// refuses it.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// Reads the token starting at or after pos; false with a reason on an unterminated quote or an
// unknown escape. At the end of the line it returns true with found false.
bool readToken(std::string_view line, std::size_t pos, Token& token, bool& found, std::string& error) {
    std::size_t i = pos;
    while (i < line.size() && isBlank(line[i])) ++i;
    // Clears whatever the caller's token held. At the end of the line end stays 0, so a caller
    // must check found before it moves on to token.end.
    token = Token{};
    found = i < line.size();
    if (!found) return true;
    if (line[i] == '"') {
        token.quoted = true;
        ++i;
        bool closed = false;
        while (i < line.size()) {
            char c = line[i++];
            if (c == '"') {
                closed = true;
                break;
            }
            if (c != '\\') {
                token.text.push_back(c);
                continue;
            }
            // A backslash as the last character has nothing to escape; leaving the loop with
            // closed still false reports it as unterminated text.
            if (i >= line.size()) break;
            char e = line[i++];
            switch (e) {
                case '"':
                    token.text.push_back('"');
                    break;
                case '\\':
                    token.text.push_back('\\');
                    break;
                case 'n':
                    token.text.push_back('\n');
                    break;
                case 't':
                    token.text.push_back('\t');
                    break;
                default:
                    error = std::string("unknown escape \\") + e + " in quoted text";
                    return false;
            }
        }
        if (!closed) {
            error = "unterminated quoted text";
            return false;
        }
        // Refuses "ab"cd instead of reading it as two tokens. Quotes matter only at the start of a
        // token: in a"b the quote is an ordinary character, and the token ends at the next blank.
        if (i < line.size() && !isBlank(line[i])) {
            error = "quoted text must be followed by a blank";
            return false;
        }
    } else {
        while (i < line.size() && !isBlank(line[i])) token.text.push_back(line[i++]);
    }
    token.end = i;
    return true;
}

// Splits the line from pos on into tokens.
bool tokenize(std::string_view line, std::size_t pos, std::vector<Token>& out, std::string& error) {
    // Ends because a found token uses up at least one character (an empty quoted text uses two),
    // so pos grows on each pass. Tokens are appended to out, and those read before a bad one stay
    // there on failure.
    while (true) {
        Token token;
        bool found = false;
        if (!readToken(line, pos, token, found, error)) return false;
        if (!found) return true;
        pos = token.end;
        out.push_back(std::move(token));
    }
}

// Parses into 64 bits first so that the range can be checked before narrowing: 2147483648 is
// refused instead of wrapping to a negative int. out is written only on success, so a default
// already in the field survives a failure.
bool toInt32(const std::string& text, int& out) {
    std::int64_t v = 0;
    if (!parseInteger(text, v) || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return false;
    out = static_cast<int>(v);
    return true;
}

// Accepts fractions and negative values up to a million either way; a caller that needs a tighter
// range checks it afterwards, as pinch does for its distances.
bool toCoordinate(const std::string& text, float& out) {
    double v = 0;
    if (!parseNumber(text, v) || std::fabs(v) > 1e6) return false;
    out = static_cast<float>(v);
    return true;
}

// Gatekeeper for outcome(), which treats a subject it does not test for as an ad. A word added
// here therefore needs its own branch there, ahead of the ad part.
bool isOutcomeSubject(const std::string& word) {
    return word == "purchase" || word == "unfinished" || word == "ad" || word == "kakao" || word == "push";
}

// The outcome named by subject and its arguments; false with a reason otherwise.
bool outcome(const std::string& subject, const std::vector<Token>& args, DeviceOutcome& out,
             std::string& error) {
    // Gives the keyword at i, or an empty string when the argument is missing or quoted. Callers
    // can compare without a bounds check, and a quoted "success" does not count as the keyword.
    auto word = [&](std::size_t i) {
        return i < args.size() && !args[i].quoted ? args[i].text : std::string();
    };
    if (subject == "purchase" || subject == "kakao") {
        out.subject =
            subject == "purchase" ? DeviceOutcome::Subject::Purchase : DeviceOutcome::Subject::Kakao;
        if (args.size() != 1 || (word(0) != "success" && word(0) != "fail")) {
            error = "usage: " + subject + " success|fail";
            return false;
        }
        out.succeeds = word(0) == "success";
        return true;
    }
    if (subject == "push") {
        out.subject = DeviceOutcome::Subject::Push;
        if (args.size() != 1 || (word(0) != "answer" && word(0) != "silent")) {
            error = "usage: push answer|silent";
            return false;
        }
        out.succeeds = word(0) == "answer";
        return true;
    }
    if (subject == "unfinished") {
        out.subject = DeviceOutcome::Subject::Unfinished;
        // An empty quoted product name is refused here, so an outcome without a text can only come
        // from none.
        if (args.size() != 1 || args[0].text.empty()) {
            error = "usage: unfinished PRODUCT|none";
            return false;
        }
        // Only the unquoted word clears the product: unfinished none leaves text empty, while
        // unfinished "none" names a product called none.
        if (word(0) == "none")
            out.text.reset();
        else
            out.text = args[0].text;
        return true;
    }
    // Reached for ad alone, since the other subjects have returned above.
    out.subject = DeviceOutcome::Subject::Ad;
    const std::string result = word(0);
    if (result == "watch" && args.size() == 1) {
        out.ad = DeviceOutcome::AdResult::Watched;
    } else if (result == "skip" && args.size() == 1) {
        out.ad = DeviceOutcome::AdResult::Skipped;
    } else if (result == "error" && args.size() <= 2) {
        out.ad = DeviceOutcome::AdResult::Error;
        // The text may be quoted or a single bare word. ad error without one gets kDefaultAdError,
        // and ad error no fill has three arguments and ends in the usage message.
        out.text = args.size() == 2 ? args[1].text : std::string(kDefaultAdError);
    } else {
        error = "usage: ad watch|skip|error [TEXT]";
        return false;
    }
    return true;
}

// Parses a single line into a step. Use a new one for each line, together with a new step: the
// step is filled in as parsing goes on, so after a failure it may be half written and must be
// dropped.
struct LineParser {
    // The bare reason; parseScript puts the file name and line number in front of it.
    std::string error;

    // The result is always false, so that a caller can store the reason and leave in one
    // expression, either as return fail(...) or as condition || fail(...).
    bool fail(std::string reason) {
        error = std::move(reason);
        return false;
    }

    // Both bounds are inclusive. It has to run before arguments are indexed, because the code
    // after it reads args[i] up to min without looking at the size again.
    bool arity(const std::vector<Token>& args, std::size_t min, std::size_t max, const char* usage) {
        if (args.size() < min || args.size() > max) return fail(std::string("usage: ") + usage);
        return true;
    }

    // chat join | chat enter TYPE ROOM | chat exit TYPE | chat send TEXT | chat peer down|up | chat close
    bool chatStep(const std::vector<Token>& args, ScriptStep& step) {
        const char* usage = "chat join [game] | enter TYPE ROOM | exit TYPE | send TEXT | peer down|up | close";
        if (args.empty()) return fail(std::string("usage: ") + usage);
        // args[0] is the chat action itself, so the counts below are one higher than the number of
        // operands: exit TYPE is checked as exactly 2.
        step.name = args[0].text;
        const auto roomType = [&](const Token& t) {
            const std::string& n = t.text;
            // Names and numbers are both accepted and end up as the same tag: guild and 3 give 3,
            // private and 4 give 4, open and 5 give 5. 0 marks an unknown type, which the next
            // line turns into an error.
            step.tag = n == "guild" || n == "3" ? 3 : n == "private" || n == "4" ? 4 : n == "open" || n == "5" ? 5 : 0;
            return step.tag != 0 || fail("chat's room TYPE is open, guild or private (5, 3 or 4), got \"" + n + "\"");
        };
        // Handles only the two-word form, so that the plain join below can insist on standing
        // alone. A bare join leaves text empty, and that is how the two connections are told
        // apart.
        if (step.name == "join" && args.size() == 2) {
            step.text = args[1].text;
            return step.text == "game" || fail(std::string("usage: ") + usage);
        }
        if (step.name == "join" || step.name == "close") return arity(args, 1, 1, usage);
        if (step.name == "enter") {
            if (!arity(args, 3, 3, "chat enter TYPE ROOM") || !roomType(args[1])) return false;
            if (!toInt32(args[2].text, step.experience)) return fail("chat enter needs a whole-number room");
            return true;
        }
        if (step.name == "exit") return arity(args, 2, 2, "chat exit TYPE") && roomType(args[1]);
        if (step.name == "send") {
            if (!arity(args, 2, 2, "chat send TEXT (one word or one quoted text)")) return false;
            step.text = args[1].text;
            return !step.text.empty() || fail("chat send needs a text");
        }
        if (step.name == "peer") {
            if (!arity(args, 2, 2, "chat peer down|up")) return false;
            step.text = args[1].text;
            return step.text == "down" || step.text == "up" || fail("chat peer takes down or up");
        }
        return fail(std::string("usage: ") + usage);
    }

    // Parses the action part (command and arguments) of a step. rest is the raw text after the
    // command word, for "type".
    bool action(const std::string& command, const std::vector<Token>& args, std::string_view rest,
                ScriptStep& step) {
        // Each branch sets the kind, then checks the argument count, then converts the values.
        // Steps share a few general fields, so what tag, experience, text or x2 holds depends on
        // the kind; a new command that reuses one should note it at the field in ScriptStep.
        if (command == "tap") {
            step.kind = StepKind::Tap;
            if (!arity(args, 2, 2, "tap X Y")) return false;
            if (!toCoordinate(args[0].text, step.x1) || !toCoordinate(args[1].text, step.y1))
                return fail("tap needs two pixel coordinates");
        } else if (command == "drag") {
            step.kind = StepKind::Drag;
            if (!arity(args, 5, 5, "drag X1 Y1 X2 Y2 FRAMES")) return false;
            if (!toCoordinate(args[0].text, step.x1) || !toCoordinate(args[1].text, step.y1) ||
                !toCoordinate(args[2].text, step.x2) || !toCoordinate(args[3].text, step.y2))
                return fail("drag needs four pixel coordinates");
            // The upper bound is kMaxDragFrames, 3600, and is itself allowed; 0 is refused because
            // the move needs at least one frame.
            if (!toInt32(args[4].text, step.dragFrames) || step.dragFrames < 1 ||
                step.dragFrames > kMaxDragFrames)
                return fail("drag needs a frame count from 1 to " + std::to_string(kMaxDragFrames));
        } else if (command == "press") {
            step.kind = StepKind::Press;
            if (!arity(args, 1, 1, "press TAG")) return false;
            if (!toInt32(args[0].text, step.tag)) return fail("press needs a whole-number tag");
        } else if (command == "type") {
            step.kind = StepKind::Type;
            if (args.empty()) return fail("usage: type TEXT");
            // A quoted text is taken with its escapes resolved, and nothing may follow it. An
            // empty quoted text is accepted and gives an empty step text.
            if (args[0].quoted) {
                if (args.size() != 1) return fail("type takes one quoted text or the rest of the line");
                step.text = args[0].text;
            } else {
                // Uses the raw rest of the line rather than the tokens, so inner runs of blanks,
                // quotes and backslashes stay as written; only the blanks at both ends go. type
                // say "hi" therefore types the quotes too.
                std::size_t b = 0;
                while (b < rest.size() && isBlank(rest[b])) ++b;
                std::size_t e = rest.size();
                while (e > b && isBlank(rest[e - 1])) --e;
                step.text = std::string(rest.substr(b, e - b));
            }
        } else if (command == "delete" || command == "return" || command == "background" ||
                   command == "foreground" || command == "stop") {
            // The last arm needs no test because the condition above admits just these five words.
            // A sixth word added there without an arm here would silently become Stop.
            step.kind = command == "delete"       ? StepKind::Delete
                        : command == "return"     ? StepKind::Return
                        : command == "background" ? StepKind::Background
                        : command == "foreground" ? StepKind::Foreground
                                                  : StepKind::Stop;
            if (!args.empty()) return fail(command + " takes no arguments");
        } else if (command == "answer") {
            step.kind = StepKind::Answer;
            if (!arity(args, 1, 5, "answer TYPE [TEXT1 [TEXT2 [INT1 [INT2]]]]")) return false;
            if (!toInt32(args[0].text, step.answer.type))
                return fail("answer needs a whole-number event type");
            // Keeps an absent text apart from an empty one. In answer 7 - "-" the first text is
            // absent and the second is a single hyphen; a quoted empty token gives a present,
            // empty text.
            auto text = [](const Token& t) -> std::optional<std::string> {
                if (!t.quoted && t.text == "-") return std::nullopt;
                return t.text;
            };
            if (args.size() > 1) step.answer.text1 = text(args[1]);
            if (args.size() > 2) step.answer.text2 = text(args[2]);
            if (args.size() > 3 && !toInt32(args[3].text, step.answer.int1))
                return fail("answer's INT1 must be a whole number");
            if (args.size() > 4 && !toInt32(args[4].text, step.answer.int2))
                return fail("answer's INT2 must be a whole number");
        } else if (command == "popup") {
            step.kind = StepKind::Popup;
            if (!arity(args, 2, 2, "popup FILE FLOOR")) return false;
            if (args[0].text.empty()) return fail("popup needs a layout file");
            step.text = args[0].text;
            // The floor travels in tag.
            if (!toInt32(args[1].text, step.tag) || step.tag < 1 || step.tag > 5)
                return fail("popup's FLOOR must be 1 to 5");
        } else if (command == "effect") {
            step.kind = StepKind::Effect;
            if (!arity(args, 4, 5, "effect FILE MOTION X Y [loop]")) return false;
            if (args[0].text.empty() || args[1].text.empty()) return fail("effect needs a motion file and a motion");
            step.text = args[0].text;
            step.name = args[1].text;
            if (!toCoordinate(args[2].text, step.x1) || !toCoordinate(args[3].text, step.y1))
                return fail("effect needs two design coordinates");
            if (args.size() == 5) {
                if (args[4].text != "loop") return fail("effect's last word can only be \"loop\"");
                step.loop = true;
            }
        } else if (command == "pinch") {
            step.kind = StepKind::Pinch;
            if (!arity(args, 5, 5, "pinch X Y FROM TO FRAMES")) return false;
            if (!toCoordinate(args[0].text, step.x1) || !toCoordinate(args[1].text, step.y1) ||
                !toCoordinate(args[2].text, step.x2) || !toCoordinate(args[3].text, step.y2))
                return fail("pinch needs a centre and two distances in pixels");
            // FROM is kept in x2 and TO in y2: pinch 540 960 100 400 30 gives x2 = 100 and y2 =
            // 400. toCoordinate lets negative values through, so the distances need this check of
            // their own.
            if (step.x2 < 0 || step.y2 < 0) return fail("pinch distances cannot be negative");
            if (!toInt32(args[4].text, step.dragFrames) || step.dragFrames < 1 ||
                step.dragFrames > kMaxDragFrames)
                return fail("pinch needs a frame count from 1 to " + std::to_string(kMaxDragFrames));
        } else if (command == "middle") {
            step.kind = StepKind::Middle;
            if (!arity(args, 1, 2, "middle FILE [PARAMETER]")) return false;
            if (args[0].text.empty()) return fail("middle needs a layout file");
            step.text = args[0].text;
            if (args.size() > 1) step.parameter = args[1].text;
        } else if (command == "map") {
            step.kind = StepKind::Map;
            if (!arity(args, 1, 1, "map MAP")) return false;
            if (!toInt32(args[0].text, step.tag) || step.tag <= 0) return fail("map needs a map id above 0");
        } else if (command == "cardpopup") {
            step.kind = StepKind::CardPopup;
            if (!arity(args, 1, 2, "cardpopup CARD [EXPERIENCE]")) return false;
            if (!toInt32(args[0].text, step.tag)) return fail("cardpopup needs a whole-number card id");
            // Without the second argument experience keeps its default of 0. The guide step below
            // uses the same field for its STEP.
            if (args.size() > 1 && (!toInt32(args[1].text, step.experience) || step.experience < 0))
                return fail("cardpopup's EXPERIENCE must be a whole number, 0 or more");
        } else if (command == "guide") {
            step.kind = StepKind::Guide;
            if (!arity(args, 1, 2, "guide GUIDE [STEP]")) return false;
            if (!toInt32(args[0].text, step.tag)) return fail("guide needs a whole-number guide id");
            if (args.size() > 1 && (!toInt32(args[1].text, step.experience) || step.experience < 0))
                return fail("guide's STEP must be a whole number, 0 or more");
        } else if (command == "guidenext") {
            step.kind = StepKind::GuideNext;
            if (!arity(args, 1, 1, "guidenext GUIDE")) return false;
            if (!toInt32(args[0].text, step.tag)) return fail("guidenext needs a whole-number guide id");
        } else if (command == "fault") {
            step.kind = StepKind::Fault;
            if (!arity(args, 2, 2, "fault CMD FAULT|none")) return false;
            if (args[0].text.empty()) return fail("fault needs a command name (or *)");
            step.text = args[0].text;
            step.name = args[1].text;
            // For none, fault stays empty, which is what asks for clearing; a word that parseFault
            // does not know must fail here, or a typo would clear the fault instead of setting it.
            if (args[1].text != "none") {
                step.fault = devserver::parseFault(args[1].text);
                if (!step.fault)
                    return fail("unknown fault \"" + args[1].text + "\" (" + devserver::kFaultForms +
                                ", with #N for the next N requests, or none)");
            }
        } else if (command == "widgets") {
            step.kind = StepKind::Widgets;
            if (!arity(args, 0, 1, "widgets [TAG]")) return false;
            if (args.size() == 1) {
                // Goes through a local because under is optional: it stays empty when no tag is
                // given, so widgets 0 and plain widgets remain different requests.
                int tag = 0;
                if (!toInt32(args[0].text, tag)) return fail("widgets needs a whole-number tag");
                step.under = tag;
            }
        } else if (command == "chat") {
            step.kind = StepKind::Chat;
            if (!chatStep(args, step)) return false;
        } else if (command == "screenshot") {
            step.kind = StepKind::Screenshot;
            if (!arity(args, 1, 1, "screenshot FILE")) return false;
            if (args[0].text.empty()) return fail("screenshot needs a file name");
            step.text = args[0].text;
        } else if (isOutcomeSubject(command)) {
            step.kind = StepKind::Outcome;
            // outcome() writes its reason straight into this parser's error, so fail() is not
            // needed.
            if (!outcome(command, args, step.outcome, error)) return false;
        } else {
            return fail("unknown step \"" + command + "\"");
        }
        return true;
    }

    // After "on EVENT": any FIELD=VALUE tokens and one +FRAMES token, up to the step's name.
    bool eventConditions(std::string_view text, std::size_t& pos, ScriptStep& step) {
        bool delaySeen = false;
        for (;;) {
            Token token;
            bool found = false;
            if (!readToken(text, pos, token, found, error)) return false;
            // Not an error at this point: line() reads the same place again and reports the
            // missing or quoted step name.
            if (!found || token.quoted) return true;
            if (token.text[0] == '+') {
                if (delaySeen) return fail("a trigger takes one +FRAMES");
                if (!parseInteger(token.text.substr(1), step.eventDelay) || step.eventDelay < 0 ||
                    step.eventDelay > kMaxEventDelay)
                    return fail("bad frame offset \"" + token.text + "\" (+0 to +" + std::to_string(kMaxEventDelay) +
                                ")");
                delaySeen = true;
            } else if (const std::size_t eq = token.text.find('='); eq != std::string::npos) {
                if (eq == 0) return fail("a trigger's condition is FIELD=VALUE, got \"" + token.text + "\"");
                step.eventFields.emplace_back(token.text.substr(0, eq), token.text.substr(eq + 1));
            } else {
                return true;
            }
            pos = token.end;
        }
    }

    // Parses one non-blank, non-comment line.
    bool line(std::string_view text, ScriptStep& step) {
        Token first;
        bool found = false;
        if (!readToken(text, 0, first, found, error)) return false;
        std::size_t pos = first.end;
        // The length test sends a lone @ to the general message at the end of the chain, as does @
        // 120 with a blank in between.
        if (!first.quoted && first.text.size() > 1 && first.text[0] == '@') {
            if (!parseInteger(first.text.substr(1), step.frame) || step.frame < 0)
                return fail("bad frame number \"" + first.text + "\"");
        } else if (!first.quoted && first.text == "on") {
            Token event;
            if (!readToken(text, pos, event, found, error)) return false;
            if (!found || event.text.empty()) return fail("\"on\" needs an event name and a step");
            step.onEvent = true;
            step.event = event.text;
            pos = event.end;
            if (!eventConditions(text, pos, step)) return false;
        } else {
            return fail("a step starts with @FRAME or \"on EVENT\"");
        }
        Token command;
        if (!readToken(text, pos, command, found, error)) return false;
        if (!found) return fail("missing step after the trigger");
        if (command.quoted) return fail("a step name cannot be quoted");
        // A view into the caller's line, not a copy; action() copies what it keeps into the step.
        std::string_view rest = text.substr(command.end);
        std::vector<Token> args;
        if (command.text == "type") {
            // The rest of the line is the text unless it is one quoted token.
            std::size_t b = 0;
            while (b < rest.size() && isBlank(rest[b])) ++b;
            // Only text that opens with a quote is tokenized. Tokenizing the rest would reject
            // lines such as type say "hi, where the quote is meant to be typed.
            if (b < rest.size() && rest[b] == '"' && !tokenize(text, command.end, args, error)) return false;
            if (args.empty() && b < rest.size())
                args.push_back(Token{std::string(rest.substr(b)), false, text.size()});
        } else if (!tokenize(text, command.end, args, error)) {
            return false;
        }
        return action(command.text, args, rest, step);
    }
};

}  // namespace

std::optional<DeviceOutcome> parseDeviceOutcome(std::string_view text, std::string& error) {
    // Gives the tokenizer the same single line without NUL bytes that parseScript guarantees for a
    // script's steps; neither character is a blank, so either would otherwise end up inside a
    // word.
    if (text.find('\0') != std::string_view::npos || text.find('\n') != std::string_view::npos) {
        error = "an outcome is one line of text";
        return std::nullopt;
    }
    std::vector<Token> tokens;
    if (!tokenize(text, 0, tokens, error)) return std::nullopt;
    if (tokens.empty() || tokens[0].quoted || !isOutcomeSubject(tokens[0].text)) {
        error = "an outcome starts with purchase, unfinished, ad, kakao or push";
        return std::nullopt;
    }
    DeviceOutcome out;
    // Drops the subject, so outcome() counts arguments here just as it does for a script step.
    const std::vector<Token> args(tokens.begin() + 1, tokens.end());
    if (!outcome(tokens[0].text, args, out, error)) return std::nullopt;
    return out;
}

// Fields come before the offset whatever order the script used, and an offset of +0 is left out
// because it equals having none. Quotes around an event name are not restored, so the result is
// for reading, not for parsing again.
std::string triggerText(const ScriptStep& step) {
    if (!step.onEvent) return "@" + std::to_string(step.frame);
    std::string text = "on " + step.event;
    for (const auto& [field, value] : step.eventFields) text += " " + field + "=" + value;
    if (step.eventDelay > 0) text += " +" + std::to_string(step.eventDelay);
    return text;
}

ScriptParseResult parseScript(std::string_view text, const std::string& fileName) {
    ScriptParseResult result;
    std::vector<ScriptStep> steps;
    int lineNumber = 0;
    std::size_t pos = 0;
    // The bound includes text.size() so that an empty last line is still a valid pass. After the
    // final line pos is set one past the size, which ends the loop. An empty script makes one
    // pass, skips it and succeeds with an empty list.
    while (pos <= text.size()) {
        std::size_t nl = text.find('\n', pos);
        std::string_view line =
            text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
        ++lineNumber;

        std::size_t b = 0;
        while (b < line.size() && isBlank(line[b])) ++b;
        // A # starts a comment only as the first non-blank character; later in a line it belongs
        // to a word, as in a fault's #N. Skipped lines have already been counted, so reported line
        // numbers match the file.
        if (b == line.size() || line[b] == '#') continue;
        if (line.find('\0') != std::string_view::npos) {
            result.error = fileName + ":" + std::to_string(lineNumber) + ": NUL byte in the line";
            return result;
        }
        ScriptStep step;
        step.line = lineNumber;
        LineParser parser;
        if (!parser.line(line, step)) {
            result.error = fileName + ":" + std::to_string(lineNumber) + ": " + parser.error;
            return result;
        }
        steps.push_back(std::move(step));
    }
    // Set only after every line has parsed, so a caller never gets the steps that preceded a bad
    // line, and steps and error are never both filled.
    result.steps = std::move(steps);
    return result;
}

}  // namespace host
