#pragma once

#include "CoreMinimal.h"
#include "HttpResultCallback.h"
#include "HttpServerRequest.h"

/**
 * The secret of the local tool server: a per-launch token (or ORLIXAI_SERVER_TOKEN), kept for the life of
 * the process and written owner-only to "server_token" in the configuration folder for outside clients.
 * Every HTTP request is checked against it before its route handler runs; the in-process path is not.
 */
namespace OrlixAIServerAuth
{
	/** Makes or takes the token, the first time it is called in the process; later calls do nothing. */
	ORLIXAI_API void Initialize();

	/** The token; empty before Initialize. */
	ORLIXAI_API const FString& GetToken();

	/** The token file: the configuration folder joined with "server_token". */
	ORLIXAI_API FString GetTokenPath();

	/**
	 * True when the request may go on to its handler. Otherwise it has answered the request once through
	 * OnComplete: 403 for a browser's Origin header, 500 before Initialize, 401 for a missing or wrong token.
	 */
	ORLIXAI_API bool CheckRequest(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete);
}
