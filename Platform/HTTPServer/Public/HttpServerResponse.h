#pragma once

#include "CoreMinimal.h"
#include "Containers/ArrayView.h"
#include "HttpServerConstants.h"

// A response a route handler hands to its completion. Header names are matched without regard to case.
struct FHttpServerResponse
{
	EHttpServerResponseCodes Code = EHttpServerResponseCodes::Unknown;
	TMap<FString, TArray<FString>> Headers;
	TArray<uint8> Body;

	// Status 200 with the text as UTF-8 and the content type followed by ";charset=utf-8".
	HTTPSERVER_API static TUniquePtr<FHttpServerResponse> Create(const FString& Text, const FString& ContentType);
	// Status 200 with the bytes and the content type as given.
	HTTPSERVER_API static TUniquePtr<FHttpServerResponse> Create(TArray<uint8>&& RawBytes, FString ContentType);
	HTTPSERVER_API static TUniquePtr<FHttpServerResponse> Create(const TArrayView<uint8>& RawBytes, FString ContentType);
	// Status 204 (no content) with no body.
	HTTPSERVER_API static TUniquePtr<FHttpServerResponse> Ok();
	// The status with the JSON body {"errorCode": "<code>", "errorMessage": "<message>"}, the texts written as given.
	HTTPSERVER_API static TUniquePtr<FHttpServerResponse> Error(EHttpServerResponseCodes ResponseCode, const FString& ErrorCode = FString(), const FString& ErrorMessage = FString());
};
