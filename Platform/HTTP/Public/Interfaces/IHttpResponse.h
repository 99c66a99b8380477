#pragma once

#include "CoreMinimal.h"
#include "Interfaces/IHttpBase.h"

namespace EHttpResponseCodes
{
	enum Type
	{
		Unknown = 0,
		Ok = 200,
		Created = 201,
		NoContent = 204,
		BadRequest = 400,
		Denied = 401,
		NotFound = 404,
		Gone = 410,
		ServerError = 500,
	};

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
