#pragma once

#include "CoreMinimal.h"
#include "HttpServerResponse.h"

#include <string>
#include <string_view>

/** Turns a route's response into the bytes of an HTTP/1.1 response, framed by its Content-Length. */
class FHttpResponseSerializer
{
public:
	/**
	 * The status line, the response's headers (its content type only with a body), Content-Length, and
	 * Connection: keep-alive with the time-out and requests left, or Connection: close. bHeadersOnly leaves the
	 * body out (the answer to HEAD). Written over Out, whose memory is reused from response to response.
	 */
	static void Serialize(const FHttpServerResponse& Response, bool bKeepAlive, int32 KeepAliveSeconds, int32 RequestsLeft, bool bHeadersOnly, std::string& Out);

private:
	/** The whole status line with its reason phrase and line end, or empty for a code without a known phrase. */
	static std::string_view StatusLine(int32 Code);
	static void AppendNumber(std::string& Out, int64 Value);
	/** The text as UTF-8, copied as it is while it is ASCII (header names and values nearly always are). */
	static void AppendUtf8(std::string& Out, const FString& Text);
};
