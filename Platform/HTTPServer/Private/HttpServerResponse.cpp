#include "HttpServerResponse.h"

#include <nlohmann/json.hpp>

namespace
{
	void SetContentType(FHttpServerResponse& Response, FString ContentType)
	{
		Response.Headers.Add(FHttpServerHeaderKeys::CONTENT_TYPE, TArray<FString>{MoveTemp(ContentType)});
	}
}

TUniquePtr<FHttpServerResponse> FHttpServerResponse::Create(const FString& Text, const FString& ContentType)
{
	TUniquePtr<FHttpServerResponse> Response = MakeUnique<FHttpServerResponse>();
	Response->Code = EHttpServerResponseCodes::Ok;
	const FTCHARToUTF8 Utf8(*Text, Text.Len());
	Response->Body.Append(reinterpret_cast<const uint8*>(Utf8.Get()), Utf8.Length());
	SetContentType(*Response, ContentType + TEXT(";charset=utf-8"));
	return Response;
}

TUniquePtr<FHttpServerResponse> FHttpServerResponse::Create(TArray<uint8>&& RawBytes, FString ContentType)
{
	TUniquePtr<FHttpServerResponse> Response = MakeUnique<FHttpServerResponse>();
	Response->Code = EHttpServerResponseCodes::Ok;
	Response->Body = MoveTemp(RawBytes);
	SetContentType(*Response, MoveTemp(ContentType));
	return Response;
}

TUniquePtr<FHttpServerResponse> FHttpServerResponse::Create(const TArray<uint8>& RawBytes, FString ContentType)
{
	return Create(TArray<uint8>(RawBytes), MoveTemp(ContentType));
}

TUniquePtr<FHttpServerResponse> FHttpServerResponse::Ok()
{
	TUniquePtr<FHttpServerResponse> Response = MakeUnique<FHttpServerResponse>();
	Response->Code = EHttpServerResponseCodes::Ok;
	return Response;
}

TUniquePtr<FHttpServerResponse> FHttpServerResponse::Error(EHttpServerResponseCodes ResponseCode, const FString& ErrorCode, const FString& ErrorMessage)
{
	TUniquePtr<FHttpServerResponse> Response = MakeUnique<FHttpServerResponse>();
	Response->Code = ResponseCode;
	if (!ErrorCode.IsEmpty())
	{
		const std::string Text = nlohmann::json{
			{"errorCode", TCHAR_TO_UTF8(*ErrorCode)},
			{"errorMessage", TCHAR_TO_UTF8(*ErrorMessage)},
		}.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
		Response->Body.Append(reinterpret_cast<const uint8*>(Text.data()), static_cast<int32>(Text.size()));
		SetContentType(*Response, TEXT("application/json;charset=utf-8"));
	}
	return Response;
}
