/*
 * Builds the bytes of a response in one string that the caller passes in: status line, the route's
 * headers, framing headers, an empty line and the body. Serialize sets the order, and the helpers
 * only append to the end of that string, so each step relies on the one before it having finished
 * its line. Nothing is kept between calls.
 */
#include "HttpResponseSerializer.h"

#include <charconv>
#include <string_view>

void FHttpResponseSerializer::Serialize(const FHttpServerResponse& Response, bool bKeepAlive, int32 KeepAliveSeconds, int32 RequestsLeft, bool bHeadersOnly, std::string& Out)
{
	// Literals with their lengths: nothing is measured per response.
	using namespace std::string_view_literals;
	const int32 Code = static_cast<int32>(Response.Code);
	const std::string_view KnownStatusLine = StatusLine(Code);
	if (!KnownStatusLine.empty())
	{
		Out.assign(KnownStatusLine);
	}
	else
	{
		// A code missing from the table still gets a well-formed line: Gone (410) becomes
		// "HTTP/1.1 410 Unknown".
		Out.assign("HTTP/1.1 "sv);
		AppendNumber(Out, Code);
		Out.append(" Unknown\r\n"sv);
	}
	// Names of another length are told apart without comparing them letter by letter.
	constexpr size_t ContentTypeLength = std::char_traits<TCHAR>::length(FHttpServerHeaderKeys::CONTENT_TYPE);
	constexpr size_t ContentLengthLength = std::char_traits<TCHAR>::length(FHttpServerHeaderKeys::CONTENT_LENGTH);
	const bool bHasBody = Response.Body.Num() > 0;
	bool bHasContentType = false;
	for (const auto& Header : Response.Headers)
	{
		const size_t KeyLength = static_cast<size_t>(Header.Key.Len());
		const bool bContentType = KeyLength == ContentTypeLength && Header.Key == FHttpServerHeaderKeys::CONTENT_TYPE;
		const bool bContentLength = KeyLength == ContentLengthLength && Header.Key == FHttpServerHeaderKeys::CONTENT_LENGTH;
		// A length set by the route is dropped because the one written below is counted from the
		// body, and two could disagree. FString's == ignores case, so "Content-Type" matches the
		// lower-case key as well.
		if (bContentLength || (bContentType && !bHasBody))
		{
			continue;
		}
		// A header with several values becomes one line per value, under the same name.
		for (const FString& Value : Header.Value)
		{
			AppendUtf8(Out, Header.Key);
			Out.append(": "sv);
			AppendUtf8(Out, Value);
			Out.append("\r\n"sv);
		}
		bHasContentType = bHasContentType || bContentType;
	}
	if (bHasBody && !bHasContentType)
	{
		Out.append("Content-Type: application/octet-stream\r\n"sv);
	}
	// HTTP does not allow a Content-Length on a 204 response.
	if (Code != 204)
	{
		Out.append("Content-Length: "sv);
		// The full body size is written even when bHeadersOnly leaves the body out, so HEAD
		// announces the length GET would.
		AppendNumber(Out, Response.Body.Num());
		Out.append("\r\n"sv);
	}
	if (bKeepAlive)
	{
		Out.append("Connection: keep-alive\r\nKeep-Alive: timeout="sv);
		AppendNumber(Out, KeepAliveSeconds);
		Out.append(", max="sv);
		AppendNumber(Out, RequestsLeft);
		// The second line end makes the empty line that closes the head; no header may be appended
		// after it.
		Out.append("\r\n\r\n"sv);
	}
	else
	{
		Out.append("Connection: close\r\n\r\n"sv);
	}
	if (!bHeadersOnly)
	{
		Out.append(reinterpret_cast<const char*>(Response.Body.GetData()), static_cast<size_t>(Response.Body.Num()));
	}
}

void FHttpResponseSerializer::AppendNumber(std::string& Out, int64 Value)
{
	// The longest int64 takes 20 characters with its sign, so the conversion always fits. No
	// terminator is written, hence the append up to Result.ptr.
	char Digits[24];
	const std::to_chars_result Result = std::to_chars(Digits, Digits + sizeof(Digits), Value);
	Out.append(Digits, Result.ptr);
}

void FHttpResponseSerializer::AppendUtf8(std::string& Out, const FString& Text)
{
	const TCHAR* Chars = *Text;
	const int32 Length = Text.Len();
	// ASCII, as header texts almost always are, is copied unit by unit in one pass; anything else is encoded.
	const size_t Start = Out.size();
	// Sized for one byte per unit, which is exact only while the text is ASCII.
	Out.resize(Start + static_cast<size_t>(Length));
	char* Write = Out.data() + Start;
	uint32 Seen = 0;
	for (int32 Index = 0; Index < Length; ++Index)
	{
		// Bits gathered by OR stay set, so one unit of 0x80 or more anywhere shows in the single
		// test after the loop.
		Seen |= static_cast<uint32>(Chars[Index]);
		Write[Index] = static_cast<char>(Chars[Index]);
	}
	if (Seen < 0x80)
	{
		return;
	}
	// Cuts off the narrowed units before encoding: U+00E9 was written as one byte but needs the
	// two bytes C3 A9.
	Out.resize(Start);
	const FTCHARToUTF8 Converted(Chars, Length);
	Out.append(Converted.Get(), static_cast<size_t>(Converted.Length()));
}

// The views point at string literals, so they stay valid after the return. The default case's
// empty view tells Serialize to build the line itself.
std::string_view FHttpResponseSerializer::StatusLine(int32 Code)
{
	using namespace std::string_view_literals;
	switch (Code)
	{
	case 100: return "HTTP/1.1 100 Continue\r\n"sv;
	case 200: return "HTTP/1.1 200 OK\r\n"sv;
	case 201: return "HTTP/1.1 201 Created\r\n"sv;
	case 202: return "HTTP/1.1 202 Accepted\r\n"sv;
	case 204: return "HTTP/1.1 204 No Content\r\n"sv;
	case 206: return "HTTP/1.1 206 Partial Content\r\n"sv;
	case 301: return "HTTP/1.1 301 Moved Permanently\r\n"sv;
	case 302: return "HTTP/1.1 302 Found\r\n"sv;
	case 304: return "HTTP/1.1 304 Not Modified\r\n"sv;
	case 400: return "HTTP/1.1 400 Bad Request\r\n"sv;
	case 401: return "HTTP/1.1 401 Unauthorized\r\n"sv;
	case 403: return "HTTP/1.1 403 Forbidden\r\n"sv;
	case 404: return "HTTP/1.1 404 Not Found\r\n"sv;
	case 405: return "HTTP/1.1 405 Method Not Allowed\r\n"sv;
	case 408: return "HTTP/1.1 408 Request Timeout\r\n"sv;
	case 409: return "HTTP/1.1 409 Conflict\r\n"sv;
	case 411: return "HTTP/1.1 411 Length Required\r\n"sv;
	case 413: return "HTTP/1.1 413 Payload Too Large\r\n"sv;
	case 415: return "HTTP/1.1 415 Unsupported Media Type\r\n"sv;
	case 429: return "HTTP/1.1 429 Too Many Requests\r\n"sv;
	case 500: return "HTTP/1.1 500 Internal Server Error\r\n"sv;
	case 501: return "HTTP/1.1 501 Not Implemented\r\n"sv;
	case 503: return "HTTP/1.1 503 Service Unavailable\r\n"sv;
	default: return std::string_view();
	}
}
