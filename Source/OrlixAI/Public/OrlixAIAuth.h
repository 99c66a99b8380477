#pragma once

#include "CoreMinimal.h"
#include "Templates/Function.h"
#include "Templates/SharedPointer.h"

class IHttpRequest;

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
 * The account client. The local half: the backend's origin, the per-user machine id and the stored sign-in,
 * one owner-only file per backend in the configuration folder. Every call resolves the origin and the folder anew;
 * the sign-in last read or written is kept in memory and read again only when its file has changed. The network half: device login, session validation with a process-wide cached outcome,
 * and the telemetry acknowledgement; every result reaches its callback on the game thread.
 */
namespace OrlixAIAuth
{
	enum class EValidateResult : uint8
	{
		Valid = 0,
		Invalid = 1,
		TransientFailure = 2,
	};

	struct FStartResult
	{
		bool bOk = false;
		FString Error;
		FString Code;
		FString ConfirmNumber;
		FString VerificationUrl;
		int32 ExpiresInSeconds = 0;
		int32 PollIntervalSeconds = 2;
	};

	enum class EPollStatus : int32
	{
		Pending = 0,
		Claimed = 1,
		NotFound = 2,
		Expired = 3,
		Error = 4,
	};

	struct FPollResult
	{
		EPollStatus Status = EPollStatus::Error;
		FString Error;
		/** Filled only for Claimed. */
		FOrlixAIAuthSession Session;
	};

	using FValidateCallback = TFunction<void(EValidateResult, const FOrlixAIAuthSession&)>;
	using FStartCallback = TFunction<void(const FStartResult&)>;
	using FPollCallback = TFunction<void(const FPollResult&)>;
	using FConsentCallback = TFunction<void(bool)>;

	/** Asks the backend for a device code to confirm at its verification address. */
	ORLIXAI_API void BeginDeviceLogin(FStartCallback OnComplete);
	/** One poll of a device code; the claimed session is not stored here. */
	ORLIXAI_API void PollOnce(const FString& Code, FPollCallback OnComplete);
	/** Asks the backend whether the stored session is valid; a 401 deletes it. Records the outcome for the freshness window. */
	ORLIXAI_API void ValidateSession(FValidateCallback OnComplete);
	/** Reuses a Valid outcome younger than MaxAgeSeconds without a request; else ValidateSession. */
	ORLIXAI_API void EnsureFreshValidSession(double MaxAgeSeconds, FValidateCallback OnComplete);
	/** Records on the backend that the user acknowledged the telemetry notice. */
	ORLIXAI_API void AcceptTelemetryConsent(FConsentCallback OnComplete);

	/** Adds "x-vercel-protection-bypass" from ORLIX_VERCEL_BYPASS when that is set. */
	ORLIXAI_API void ApplyVercelBypass(const TSharedRef<IHttpRequest, ESPMode::ThreadSafe>& Request);
	/** Runs Function now on the game thread, else queues it there; a queued one does nothing once the editor module has shut down. */
	ORLIXAI_API void RunOnGameThread(TFunction<void()> Function);
}

/** The local half. */
namespace OrlixAIAuth
{
	/** The product's production origin; its host keeps the plain "credentials.json". */
	extern ORLIXAI_API const TCHAR* const ProductionBackendUrl;

	/**
	 * ORLIX_BACKEND_URL when set (unchanged), else the production origin. A plain http:// origin is honoured only
	 * for a loopback host: a remote one would carry the bearer token in clear, so it is ignored with a warning.
	 */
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
