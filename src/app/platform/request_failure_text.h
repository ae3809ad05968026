// Failed requests in the player's words: the reason of a reply that brought nothing, and any
// failure as the current language says it.
#pragma once

#include <QString>

#include "core/util/request_failure.h"

struct HttpReply;

// The failure of a reply without status: no reply, or timed out; the transport's text is kept for
// the log.
request_failure::Failure transportFailure(const HttpReply& reply);

// The reason in the current language, with the status code after an unwanted answer.
QString failureText(const request_failure::Failure& failure);
