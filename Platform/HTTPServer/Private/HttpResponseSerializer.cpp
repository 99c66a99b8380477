#include "HttpResponseSerializer.h"

std::string FHttpResponseSerializer::Serialize(const FHttpServerResponse& Response, bool bKeepAlive, int32 KeepAliveSeconds, int32 RequestsLeft, bool bHeadersOnly)
{
	const int32 Code = static_cast<int32>(Response.Code);
	std::string Text = "HTTP/1.1 " + std::to_string(Code) + " " + ReasonPhrase(Code) + "\r\n";
	const bool bHasBody = Response.Body.Num() > 0;
	bool bHasContentType = false;
	for (const auto& Header : Response.Headers)
	{
		const bool bContentType = Header.Key == FHttpServerHeaderKeys::CONTENT_TYPE;
		if (Header.Key == FHttpServerHeaderKeys::CONTENT_LENGTH || (bContentType && !bHasBody))
		{
			continue;
		}
		const FTCHARToUTF8 Name(*Header.Key, Header.Key.Len());
		for (const FString& Value : Header.Value)
		{
			const FTCHARToUTF8 ValueText(*Value, Value.Len());
			Text.append(Name.Get(), static_cast<size_t>(Name.Length())).append(": ").append(ValueText.Get(), static_cast<size_t>(ValueText.Length())).append("\r\n");
		}
		bHasContentType = bHasContentType || bContentType;
	}
	if (bHasBody && !bHasContentType)
	{
		Text += "Content-Type: application/octet-stream\r\n";
	}
	if (Code != 204)
	{
		Text += "Content-Length: " + std::to_string(Response.Body.Num()) + "\r\n";
	}
	if (bKeepAlive)
	{
		Text += "Connection: keep-alive\r\nKeep-Alive: timeout=" + std::to_string(KeepAliveSeconds) + ", max=" + std::to_string(RequestsLeft) + "\r\n\r\n";
	}
	else
	{
		Text += "Connection: close\r\n\r\n";
	}
	if (!bHeadersOnly)
	{
		Text.append(reinterpret_cast<const char*>(Response.Body.GetData()), static_cast<size_t>(Response.Body.Num()));
	}
	return Text;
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
