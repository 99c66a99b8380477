#pragma once

#include "CoreMinimal.h"
#include "Dom/JsonObject.h"

/** A create_asset request after the frame's checks: the arguments, the kind as sent, and where the asset goes. */
struct FAssetCreateRequest
{
	const FJsonObject& Args;
	/** "asset_type" as sent. */
	FString AssetType;
	FString Name;
	/** "path" without its trailing "/". */
	FString Folder;
	FString PackageName;
};

/** What one kind made (Data, keys in reply order) or why it failed (an error code, a message, suggestions). */
struct FAssetCreateResult
{
	TSharedPtr<FJsonObject> Data;
	FString ErrorCode;
	FString Message;
	TArray<FString> Suggestions;

	static FAssetCreateResult Fail(const FString& InErrorCode, const FString& InMessage, const TArray<FString>& InSuggestions = {});
};

/** The fourteen kinds of create_asset; each makes its asset inside its own undo transaction. */
namespace AssetCreateKinds
{
	using FCreateFunction = FAssetCreateResult (*)(const FAssetCreateRequest&);

	struct FKind
	{
		const TCHAR* Name;
		FCreateFunction Create;
	};

	/** The kinds in the order "asset_type" is tested against them. */
	const TArray<FKind>& GetKinds();

	/** The kind names joined by ", ". */
	FString JoinKindNames();
}
