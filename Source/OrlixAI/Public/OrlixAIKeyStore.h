#pragma once

#include "CoreMinimal.h"

// One API key per model provider, kept in the configuration folder ("anthropic_key.enc",
// "openai_key.enc", "minimax_key.enc"). A key file is AES-256 over the key with a key derived from a
// fresh salt, the provider's label and the user's login id, so the key's text never occurs in the
// file and the file only loads for the user and provider that wrote it. The derivation uses nothing
// secret: this is obfuscation, and the file's owner-only mode (0600 from its first byte, in a
// folder created 0700) is what keeps other users out.
//
// Stateless: every call looks the configuration folder up again (it follows HOME). Saves replace the
// file atomically, so a failed save leaves the earlier key. Key material is never logged.
// Called on the game thread only.
namespace OrlixAIKeyStore
{
	// The key file in the configuration folder; empty (nothing is saved) when no home folder is known.
	ORLIXAI_API FString GetAnthropicKeyPath();
	ORLIXAI_API FString GetOpenAIKeyPath();
	ORLIXAI_API FString GetMinimaxKeyPath();

	// True when the provider's key file exists as a regular file; the file is not read. A symbolic link
	// counts as no key (the load refuses it too) and is reported once as a warning.
	ORLIXAI_API bool HasAnthropicKey();
	ORLIXAI_API bool HasOpenAIKey();
	ORLIXAI_API bool HasMinimaxKey();

	// Stores the key as given (not trimmed). False for an empty key, a key over 4096 UTF-8 bytes, a key
	// with control characters (it could not load back) or a failed write.
	ORLIXAI_API bool SaveAnthropicKey(const FString& Key);
	ORLIXAI_API bool SaveOpenAIKey(const FString& Key);
	ORLIXAI_API bool SaveMinimaxKey(const FString& Key);

	// OutKey is emptied first and holds the key only when the result is true. A missing, foreign,
	// damaged or altered file loads as false, silently.
	ORLIXAI_API bool LoadAnthropicKey(FString& OutKey);
	ORLIXAI_API bool LoadOpenAIKey(FString& OutKey);
	ORLIXAI_API bool LoadMinimaxKey(FString& OutKey);

	// Deletes the provider's key file (also a read-only one); true when there is none afterwards.
	ORLIXAI_API bool ClearAnthropicKey();
	ORLIXAI_API bool ClearOpenAIKey();
	ORLIXAI_API bool ClearMinimaxKey();
}
