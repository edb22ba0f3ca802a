#pragma once
// Trace events shared by the platform bridges. GL thread only.

// Emits "platform_answer" (bridge, answer, delivered): an answer of the Java part reached a
// waiting screen, or found nothing waiting and was dropped. Texts of answers are never traced
// here: they hold purchase proofs, tokens and account ids.
void platformAnswer(const char* bridge, const char* answer, bool delivered);

// Emits "platform_refused" (bridge, request, reason): a request was not sent, e.g. a link that is
// not http(s).
void platformRefused(const char* bridge, const char* request, const char* reason);
