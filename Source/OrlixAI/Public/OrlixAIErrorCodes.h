#pragma once

#include "CoreMinimal.h"

/**
 * Every error code the plug-in answers with. Tool replies carry the upper-case codes in the reply envelope's
 * "error_code"; the tool server's own refusals carry the lower-case codes of the platform's error response.
 */
namespace OrlixAIErrorCodes
{
	// Tool reply envelope.
	inline constexpr const TCHAR* BlueprintNotFound = TEXT("BLUEPRINT_NOT_FOUND");
	inline constexpr const TCHAR* GraphNotFound = TEXT("GRAPH_NOT_FOUND");
	inline constexpr const TCHAR* MissingField = TEXT("MISSING_FIELD");
	inline constexpr const TCHAR* ImportFailed = TEXT("IMPORT_FAILED");
	inline constexpr const TCHAR* ValidationError = TEXT("VALIDATION_ERROR");
	inline constexpr const TCHAR* InvalidJson = TEXT("INVALID_JSON");
	// The T3D import tool.
	inline constexpr const TCHAR* InvalidT3D = TEXT("INVALID_T3D");
	inline constexpr const TCHAR* SchemaMismatch = TEXT("SCHEMA_MISMATCH");
	/** A route whose handler is not part of this build yet. */
	inline constexpr const TCHAR* NotImplemented = TEXT("NOT_IMPLEMENTED");
	/** An in-process call that reached the game thread after the module had shut down. */
	inline constexpr const TCHAR* ModuleShuttingDown = TEXT("MODULE_SHUTTING_DOWN");

	// Tool server refusals (platform error responses).
	inline constexpr const TCHAR* OriginForbidden = TEXT("origin_forbidden");
	inline constexpr const TCHAR* AuthNotInitialized = TEXT("auth_not_initialized");
	inline constexpr const TCHAR* Unauthorized = TEXT("unauthorized");
	inline constexpr const TCHAR* BodyTooLarge = TEXT("body_too_large");
}
