#include "HttpResponseSerializer.h"

#include <charconv>
#include <string_view>

void FHttpResponseSerializer::Serialize(const FHttpServerResponse& Response, bool bKeepAlive, int32 KeepAliveSeconds, int32 RequestsLeft, bool bHeadersOnly, std::string& Out)
{
	// Literals with their lengths: nothing is measured per response.
	using namespace std::string_view_literals;
	const int32 Code = static_cast<int32>(Response.Code);
	Out.assign("HTTP/1.1 "sv);
	AppendNumber(Out, Code);
	Out.append(" "sv).append(ReasonPhrase(Code)).append("\r\n"sv);
	const bool bHasBody = Response.Body.Num() > 0;
	bool bHasContentType = false;
	for (const auto& Header : Response.Headers)
	{
		const bool bContentType = Header.Key == FHttpServerHeaderKeys::CONTENT_TYPE;
		if (Header.Key == FHttpServerHeaderKeys::CONTENT_LENGTH || (bContentType && !bHasBody))
		{
			continue;
		}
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
	if (Code != 204)
	{
		Out.append("Content-Length: "sv);
		AppendNumber(Out, Response.Body.Num());
		Out.append("\r\n"sv);
	}
	if (bKeepAlive)
	{
		Out.append("Connection: keep-alive\r\nKeep-Alive: timeout="sv);
		AppendNumber(Out, KeepAliveSeconds);
		Out.append(", max="sv);
		AppendNumber(Out, RequestsLeft);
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
	Out.resize(Start + static_cast<size_t>(Length));
	char* Write = Out.data() + Start;
	uint32 Seen = 0;
	for (int32 Index = 0; Index < Length; ++Index)
	{
		Seen |= static_cast<uint32>(Chars[Index]);
		Write[Index] = static_cast<char>(Chars[Index]);
	}
	if (Seen < 0x80)
	{
		return;
	}
	Out.resize(Start);
	const FTCHARToUTF8 Converted(Chars, Length);
	Out.append(Converted.Get(), static_cast<size_t>(Converted.Length()));
}

const char* FHttpResponseSerializer::ReasonPhrase(int32 Code)
{
	switch (Code)
	{
	case 100: return "Continue";
	case 200: return "OK";
	case 201: return "Created";
	case 202: return "Accepted";
	case 204: return "No Content";
	case 206: return "Partial Content";
	case 301: return "Moved Permanently";
	case 302: return "Found";
	case 304: return "Not Modified";
	case 400: return "Bad Request";
	case 401: return "Unauthorized";
	case 403: return "Forbidden";
	case 404: return "Not Found";
	case 405: return "Method Not Allowed";
	case 408: return "Request Timeout";
	case 409: return "Conflict";
	case 411: return "Length Required";
	case 413: return "Payload Too Large";
	case 415: return "Unsupported Media Type";
	case 429: return "Too Many Requests";
	case 500: return "Internal Server Error";
	case 501: return "Not Implemented";
	case 503: return "Service Unavailable";
	default: return "Unknown";
	}
}
