#pragma once

#include "CoreMinimal.h"
#include "Containers/ArrayView.h"
#include "HttpServerConstants.h"

// A response a route handler hands to its completion. Header names are matched without regard to case.
struct HTTPSERVER_API FHttpServerResponse
{
	EHttpServerResponseCodes Code = EHttpServerResponseCodes::Unknown;
	TMap<FString, TArray<FString>> Headers;
	TArray<uint8> Body;

	// Status 200 with the text as UTF-8 and the content type followed by ";charset=utf-8".
	static TUniquePtr<FHttpServerResponse> Create(const FString& Text, const FString& ContentType);
	// Status 200 with the bytes and the content type as given.
	static TUniquePtr<FHttpServerResponse> Create(TArray<uint8>&& RawBytes, FString ContentType);
	static TUniquePtr<FHttpServerResponse> Create(const TArrayView<uint8>& RawBytes, FString ContentType);
	// Status 204 (no content) with no body.
	static TUniquePtr<FHttpServerResponse> Ok();
	// The status with the JSON body {"errorCode": "<code>", "errorMessage": "<message>"}, the texts written as given.
	static TUniquePtr<FHttpServerResponse> Error(EHttpServerResponseCodes ResponseCode, const FString& ErrorCode = FString(), const FString& ErrorMessage = FString());
};
