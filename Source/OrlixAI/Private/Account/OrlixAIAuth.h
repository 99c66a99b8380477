#pragma once

#include "CoreMinimal.h"

/** A stored sign-in; a session exists only when Token is not empty. */
struct FOrlixAIAuthSession
{
	FString Token;
	FString MachineId;
	FString UserId;
	FString Email;
	FString DisplayName;
};

/**
 * The local half of the account client: the backend's origin, the per-user machine id and the stored sign-in,
 * one owner-only file per backend in the configuration folder. Nothing is cached: every call resolves the origin
 * and the files anew.
 */
namespace OrlixAIAuth
{
	/** The product's production origin; its host keeps the plain "credentials.json". */
	extern ORLIXAI_API const TCHAR* const ProductionBackendUrl;

	/** ORLIX_BACKEND_URL when set (unchanged), else the production origin. */
	ORLIXAI_API FString GetBackendUrl();
	/** The machine id from "machine_id", made and stored on first use. */
	ORLIXAI_API FString GetMachineId();
	/** True when the current backend's session file exists; its content is not examined. */
	ORLIXAI_API bool HasSession();
	/** Fills OutSession from the current backend's file; true only when it holds a token. */
	ORLIXAI_API bool LoadSession(FOrlixAIAuthSession& OutSession);
	/** Writes the current backend's file (owner-only) and marks the session freshly valid; a session without token is refused. */
	ORLIXAI_API bool SaveSession(const FOrlixAIAuthSession& Session);
	/** Deletes the current backend's file; true when there is none afterwards. */
	ORLIXAI_API bool ClearSession();
	/** Forgets the cached validation, then ClearSession. */
	ORLIXAI_API bool Logout();

	/** The session file of the current backend: "credentials.json", or "credentials-<host slug>.json" for other hosts. */
	ORLIXAI_API FString CredentialsPath();
	/** Origin and path joined with exactly one "/" at the seam. */
	ORLIXAI_API FString JoinUrl(const FString& Origin, const FString& Path);
}
