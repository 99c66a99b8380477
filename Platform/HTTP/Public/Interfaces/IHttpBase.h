#pragma once

#include "CoreMinimal.h"

/** What a request and a response have in common: the address, the headers and the content. */
class IHttpBase
{
public:
	virtual ~IHttpBase() = default;

	virtual const FString& GetURL() const = 0;
	/** The value of the first header of that name (names compare ignoring case), empty when there is none. */
	virtual FString GetHeader(const FString& HeaderName) const = 0;
	/** Every header as "Name: Value", in the order set or received. */
	virtual TArray<FString> GetAllHeaders() const = 0;
	virtual FString GetContentType() const = 0;
	virtual uint64 GetContentLength() const = 0;
	virtual const TArray<uint8>& GetContent() const = 0;
};
