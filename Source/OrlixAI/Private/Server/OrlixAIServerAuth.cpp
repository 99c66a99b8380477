/*
 * Holds the secret a caller of the tool server must present and decides whether a request may go
 * on. Initialize runs once and settles the token: the environment variable wins, otherwise a fresh
 * one is made in memory and written to an owner-only file whose path GetTokenPath gives.
 * CheckRequest then compares the request's header with that token, and answers the request itself
 * whenever it returns false. Both parts share the two variables below without a lock, so
 * Initialize has to come before the first request.
 */
#include "OrlixAIServerAuth.h"

#include "HAL/PlatformMisc.h"
#include "HttpServerResponse.h"
#include "Misc/Guid.h"
#include "Misc/Paths.h"
#include "OrlixAIErrorCodes.h"
#include "OrlixAIFileUtils.h"
#include "OrlixAILog.h"
#include "OrlixAIModule.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
	bool bInitialized = false;
	FString ServerToken;

	// Empty when there is no config directory. Combining an empty directory with the file name
	// would give a relative path instead, so callers test for empty.
	FString TokenPath()
	{
		const FString ConfigDir = FOrlixAIModule::GetConfigDir();
		return ConfigDir.IsEmpty() ? FString() : FPaths::Combine(ConfigDir, TEXT("server_token"));
	}

	/** 64 lower-case hex digits: the 16 bytes of each of two new GUIDs, each word's bytes lowest first. */
	FString MakeFreshToken()
	{
		// Two GUIDs of four words, four bytes a word and two digits a byte make the 64 characters
		// reserved. A word 0x12345678 is written "78563412".
		FString Token;
		Token.Reserve(64);
		for (int32 GuidIndex = 0; GuidIndex < 2; ++GuidIndex)
		{
			const FGuid Guid = FGuid::NewGuid();
			for (const uint32 Word : {Guid.A, Guid.B, Guid.C, Guid.D})
			{
				for (int32 Shift = 0; Shift < 32; Shift += 8)
				{
					Token.Appendf(TEXT("%02x"), (Word >> Shift) & 0xFF);
				}
			}
		}
		return Token;
	}

	/**
	 * Makes sure the file is owner-only. It is created 0600 already; when that cannot be confirmed the file
	 * is removed rather than left readable by others.
	 */
	bool RestrictTokenPerms(const FString& Path)
	{
		const FTCHARToUTF8 PathUtf8(*Path);
		if (chmod(PathUtf8.Get(), S_IRUSR | S_IWUSR) == 0)
		{
			return true;
		}
		UE_LOG(LogOrlixAIServerAuth, Warning, TEXT("ServerAuth: chmod 0600 failed on %s (errno=%d) — token may be world-readable"), *Path, errno);
		unlink(PathUtf8.Get());
		return false;
	}

	/** Compares in time that depends only on the two lengths, never on where the texts differ. */
	bool MatchesToken(const FString& Candidate, const FString& Token)
	{
		// The loop below walks only the token's length, so a longer candidate with the right start
		// is caught here: lengths 65 and 64 give 65 ^ 64 = 1, which no later OR can clear.
		uint32 Difference = static_cast<uint32>(Candidate.Len() ^ Token.Len());
		const int32 CandidateLen = Candidate.Len();
		const int32 TokenLen = Token.Len();
		const TCHAR* const CandidateChars = *Candidate;
		const TCHAR* const TokenChars = *Token;
		for (int32 Index = 0; Index < TokenLen; ++Index)
		{
			const TCHAR Other = Index < CandidateLen ? CandidateChars[Index] : 0;
			Difference |= static_cast<uint32>(TokenChars[Index] ^ Other);
		}
		return Difference == 0;
	}
}

void OrlixAIServerAuth::Initialize()
{
	if (bInitialized)
	{
		return;
	}
	// Set before the work, so a failed write is not tried again by a later call; the token in
	// memory still serves.
	bInitialized = true;

	const FString EnvironmentToken = FPlatformMisc::GetEnvironmentVariable(TEXT("ORLIXAI_SERVER_TOKEN"));
	if (!EnvironmentToken.IsEmpty())
	{
		ServerToken = EnvironmentToken;
		UE_LOG(LogOrlixAIServerAuth, Log, TEXT("Using ORLIXAI_SERVER_TOKEN from environment"));
		// A token from the environment is not written to the file.
		return;
	}

	ServerToken = MakeFreshToken();
	const FString Path = TokenPath();
	const bool bWritten = !Path.IsEmpty()
		&& OrlixAIFileUtils::MakePrivateDirectoryTree(FPaths::GetPath(Path))
		&& OrlixAIFileUtils::SaveStringAtomically(ServerToken, Path, OrlixAIFileUtils::ETextEncoding::Utf8WithoutBom, true);
	if (!bWritten)
	{
		UE_LOG(LogOrlixAIServerAuth, Warning, TEXT("Failed to persist server token to %s (auth will still work for in-process callers)"), *Path);
		return;
	}
	if (RestrictTokenPerms(Path))
	{
		UE_LOG(LogOrlixAIServerAuth, Log, TEXT("Wrote per-launch token to %s"), *Path);
	}
}

const FString& OrlixAIServerAuth::GetToken()
{
	return ServerToken;
}

FString OrlixAIServerAuth::GetTokenPath()
{
	return TokenPath();
}

bool OrlixAIServerAuth::CheckRequest(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete)
{
	// Looked up by names made once: a name made per request would be a string allocated per request.
	static const FString OriginHeader(TEXT("Origin"));
	static const FString TokenHeader(TEXT("X-Orlix-Token"));
	const TArray<FString>* Origin = Request.Headers.Find(OriginHeader);
	// Tested before the token, so a request with a non-empty Origin is refused even when its token
	// is right.
	if (Origin && Origin->ContainsByPredicate([](const FString& Value) { return !Value.IsEmpty(); }))
	{
		OnComplete(FHttpServerResponse::Error(EHttpServerResponseCodes::Forbidden, OrlixAIErrorCodes::OriginForbidden,
			TEXT("Browser-originated requests are not allowed")));
		return false;
	}
	if (!bInitialized || ServerToken.IsEmpty())
	{
		OnComplete(FHttpServerResponse::Error(EHttpServerResponseCodes::ServerError, OrlixAIErrorCodes::AuthNotInitialized,
			TEXT("Server token not initialized")));
		return false;
	}
	const TArray<FString>* Token = Request.Headers.Find(TokenHeader);
	if (!Token || Token->IsEmpty() || !MatchesToken((*Token)[0], ServerToken))
	{
		OnComplete(FHttpServerResponse::Error(EHttpServerResponseCodes::Denied, OrlixAIErrorCodes::Unauthorized,
			TEXT("Missing or invalid X-Orlix-Token header")));
		return false;
	}
	return true;
}
