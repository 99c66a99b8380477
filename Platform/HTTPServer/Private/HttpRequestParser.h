#pragma once

#include "CoreMinimal.h"
#include "HttpServerConstants.h"
#include "HttpServerRequest.h"

#include <string>
#include <string_view>

/** A request head that parsed, with what it says about the body that follows it and the connection. */
struct FHttpRequestHead
{
	FHttpServerRequest Request;
	int64 ContentLength = 0;
	bool bKeepAlive = true;
	bool bExpectContinue = false;
	// A HEAD request: its response carries the headers only.
	bool bHeadersOnly = false;
};

/**
 * Strict HTTP/1.1 request heads: every line ends in CRLF; the request line is a method token, one space, an
 * origin-form target, one space and HTTP/1.1 or HTTP/1.0; a header name is a token directly followed by its
 * colon; values hold no control character but tab; no folded lines; at most one Content-Length, of digits.
 * Anything else is refused with 400 so that no byte of a malformed request is read as the start of another.
 */
class FHttpRequestParser
{
public:
	// A request line with its headers; longer ones are refused.
	static constexpr int32 MaxHeadBytes = 64 * 1024;
	// Declared bodies above this are refused before they are read (routes apply their own, smaller caps).
	static constexpr int64 MaxBodyBytes = 4 * 1024 * 1024;

	/**
	 * Finds the end of the head in Buffer, scanning on from InOutScanned (where the last call stopped).
	 * Returns the head's length with its empty line, 0 while it is incomplete, or -1 when the head is
	 * malformed already (a line feed without its carriage return) or longer than MaxHeadBytes.
	 */
	static int32 FindHeadEnd(const std::string& Buffer, int32& InOutScanned);

	/**
	 * Parses a complete head. Returns Unknown on success, else the status to refuse the request with: 400 when
	 * malformed, 411 for a chunked body or a body without a length, 413 for a body over MaxBodyBytes, 415 for a
	 * compressed body.
	 */
	static EHttpServerResponseCodes Parse(std::string_view Head, FHttpRequestHead& OutHead);

private:
	static bool ParseRequestLine(std::string_view Line, FHttpRequestHead& OutHead, bool& bOutHttp10);
	static bool ParseTarget(std::string_view Target, FHttpServerRequest& OutRequest);
	static EHttpServerRequestVerbs ToVerb(std::string_view Method);
	static bool IsToken(std::string_view Text);
	/** What one pass over a raw field value finds: whether it is valid (no control character but tab), ASCII, and split by commas. */
	struct FFieldValueScan
	{
		bool bValid = false;
		bool bAscii = true;
		bool bHasComma = false;
	};
	static FFieldValueScan ScanFieldValue(std::string_view Text);
	/** The header lines before the empty line that ends the head. */
	static int32 CountHeaderLines(std::string_view Lines);
	static std::string_view TrimBlanks(std::string_view Text);
	static FString DecodeUrl(std::string_view Text, bool bPlusIsSpace);
	static bool IsAscii(std::string_view Text);
	static FString FromUtf8(std::string_view Text);
	static bool HasToken(std::string_view List, std::string_view Token);
};
