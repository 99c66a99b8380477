#pragma once

#include "CoreMinimal.h"
#include "Interfaces/IHttpBase.h"

namespace EHttpResponseCodes
{
	// The codes are listed once, in IHttpResponseCodes.inl, as HTTP_RESPONSE_CODE(Name, Value).
#define HTTP_RESPONSE_CODE(Name, Value) Name = Value,
	enum Type
	{
#include "IHttpResponseCodes.inl"
	};
#undef HTTP_RESPONSE_CODE

	inline bool IsOk(int32 StatusCode)
	{
		return StatusCode >= 200 && StatusCode <= 299;
	}
}

/** A received HTTP response: status, headers and the whole body. */
class IHttpResponse : public IHttpBase
{
public:
	virtual int32 GetResponseCode() const = 0;
	/** The body decoded as UTF-8. */
	virtual FString GetContentAsString() const = 0;
};
