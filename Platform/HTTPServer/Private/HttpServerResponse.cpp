/*
 * Builds the responses that route handlers return. The text, view and error factories each pass
 * through another step here: text becomes UTF-8 bytes, a view is copied into an array, and an
 * error is formatted as JSON and handed to the text factory. Each call yields a new object owned
 * by the caller.
 */
#include "HttpServerResponse.h"

namespace
{
	void SetContentType(FHttpServerResponse& Response, FString ContentType)
	{
		// Moved in: a list built from braces would copy the text.
		TArray<FString> Values;
		Values.Add(MoveTemp(ContentType));
		Response.Headers.Add(FHttpServerHeaderKeys::CONTENT_TYPE, MoveTemp(Values));
	}
}

TUniquePtr<FHttpServerResponse> FHttpServerResponse::Create(const FString& Text, const FString& ContentType)
{
	TUniquePtr<FHttpServerResponse> Response = MakeUnique<FHttpServerResponse>();
	Response->Code = EHttpServerResponseCodes::Ok;
	// Converted with its explicit length; the body gets no terminator.
	const FTCHARToUTF8 Utf8(*Text, Text.Len());
	Response->Body.Append(reinterpret_cast<const uint8*>(Utf8.Get()), Utf8.Length());
	// "text/html" becomes "text/html;charset=utf-8".
	SetContentType(*Response, ContentType + TEXT(";charset=utf-8"));
	return Response;
}

TUniquePtr<FHttpServerResponse> FHttpServerResponse::Create(TArray<uint8>&& RawBytes, FString ContentType)
{
	TUniquePtr<FHttpServerResponse> Response = MakeUnique<FHttpServerResponse>();
	Response->Code = EHttpServerResponseCodes::Ok;
	// Takes over the caller's array instead of copying its bytes.
	Response->Body = MoveTemp(RawBytes);
	SetContentType(*Response, MoveTemp(ContentType));
	return Response;
}

TUniquePtr<FHttpServerResponse> FHttpServerResponse::Create(const TArrayView<uint8>& RawBytes, FString ContentType)
{
	// The bytes are copied, so the viewed memory need not outlive the call.
	return Create(TArray<uint8>(RawBytes.GetData(), RawBytes.Num()), MoveTemp(ContentType));
}

TUniquePtr<FHttpServerResponse> FHttpServerResponse::Ok()
{
	TUniquePtr<FHttpServerResponse> Response = MakeUnique<FHttpServerResponse>();
	Response->Code = EHttpServerResponseCodes::NoContent;
	return Response;
}

TUniquePtr<FHttpServerResponse> FHttpServerResponse::Error(EHttpServerResponseCodes ResponseCode, const FString& ErrorCode, const FString& ErrorMessage)
{
	// The engine formats the texts in as they are, without JSON escaping: callers pass plain texts.
	const FString Body = FString::Printf(TEXT("{\"errorCode\": \"%s\", \"errorMessage\": \"%s\"}"), *ErrorCode, *ErrorMessage);
	TUniquePtr<FHttpServerResponse> Response = Create(Body, TEXT("application/json"));
	// Must follow Create, which has set the status to 200.
	Response->Code = ResponseCode;
	return Response;
}
