/*
 * Names the status codes and header keys that requests and responses share. The enumerator values
 * are the numbers written into the status line, so they must not be renumbered.
 */
#pragma once

#include "CoreMinimal.h"

enum class EHttpServerResponseCodes : uint16
{
	/* The code of a response until one is set, and the request parser's result for success. */
	Unknown = 0,
	Continue = 100,
	SwitchProtocol = 101,
	Ok = 200,
	Created = 201,
	Accepted = 202,
	Partial = 203,
	NoContent = 204,
	ResetContent = 205,
	PartialContent = 206,
	Ambiguous = 300,
	Moved = 301,
	Redirect = 302,
	RedirectMethod = 303,
	NotModified = 304,
	UseProxy = 305,
	RedirectKeepVerb = 307,
	BadRequest = 400,
	Denied = 401,
	PaymentReq = 402,
	Forbidden = 403,
	NotFound = 404,
	BadMethod = 405,
	NoneAcceptable = 406,
	ProxyAuthReq = 407,
	RequestTimeout = 408,
	Conflict = 409,
	Gone = 410,
	LengthRequired = 411,
	PrecondFailed = 412,
	RequestTooLarge = 413,
	UriTooLong = 414,
	UnsupportedMedia = 415,
	TooManyRequests = 429,
	RetryWith = 449,
	ServerError = 500,
	NotSupported = 501,
	BadGateway = 502,
	ServiceUnavail = 503,
	GatewayTimeout = 504,
	VersionNotSup = 505,
};

/* Being constexpr, the keys can be measured at compile time, as the response serializer does. */
struct FHttpServerHeaderKeys
{
	static constexpr const TCHAR* CONTENT_TYPE = TEXT("content-type");
	static constexpr const TCHAR* CONTENT_LENGTH = TEXT("content-length");
};
