#pragma once

#include "CoreMinimal.h"
#include "HttpServerResponse.h"

#include <string>

/** Turns a route's response into the bytes of an HTTP/1.1 response, framed by its Content-Length. */
class FHttpResponseSerializer
{
public:
	/**
	 * The status line, the response's headers (its content type only with a body), Content-Length, and
	 * Connection: keep-alive with the time-out and requests left, or Connection: close. bHeadersOnly leaves the
	 * body out (the answer to HEAD).
	 */
	static std::string Serialize(const FHttpServerResponse& Response, bool bKeepAlive, int32 KeepAliveSeconds, int32 RequestsLeft, bool bHeadersOnly);

private:
	static const char* ReasonPhrase(int32 Code);
};
