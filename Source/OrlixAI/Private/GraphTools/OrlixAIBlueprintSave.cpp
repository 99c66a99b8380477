#include "OrlixAIBlueprintSave.h"

#include "AssetTools/OrlixAINewAssetLocation.h"
#include "Engine/Blueprint.h"
#include "Engine/World.h"
#include "HAL/PlatformMisc.h"
#include "Misc/FeedbackContext.h"
#include "Misc/PackageName.h"
#include "OrlixAILog.h"
#include "UObject/Package.h"
#include "UObject/SavePackage.h"

namespace
{
	/** The evaluation switch's value: "1", or "true" in any letter case. */
	bool IsEvaluationSwitchSet()
	{
		const FString Value = FPlatformMisc::GetEnvironmentVariable(TEXT("ORLIXAI_EVAL_ALLOW"));
		return Value.Equals(TEXT("1"), ESearchCase::CaseSensitive) || Value.Equals(TEXT("true"), ESearchCase::IgnoreCase);
	}

	/** The Blueprint saves' evaluation switch: read at their first save and fixed for the rest of the process. */
	bool IsBlueprintSaveSuppressedForEvaluation()
	{
		static const bool bSuppressed = IsEvaluationSwitchSet();
		return bSuppressed;
	}

	/** The other assets' evaluation switch, read once on its own as the Blueprints' is. */
	bool IsAssetSaveSuppressedForEvaluation()
	{
		static const bool bSuppressed = IsEvaluationSwitchSet();
		return bSuppressed;
	}

	/**
	 * Writes the asset's package to its file when it is dirty and under a writable root other than "/Temp/"; warns on
	 * failure, and instead of writing when the file lies outside the project (through a symbolic link).
	 */
	void SaveEditedPackage(UObject* Asset)
	{
		UPackage* Package = Asset->GetOutermost();
		if (!Package || !Package->IsDirty())
		{
			return;
		}
		const FString PackageName = Package->GetName();
		if (!FPackageName::IsValidLongPackageName(PackageName) || PackageName.StartsWith(TEXT("/Temp/"), ESearchCase::IgnoreCase))
		{
			return;
		}
		const FString FileName = GetPackageSaveFilename(Package);
		if (!OrlixAINewAssetLocation::IsFileInsideProject(FileName))
		{
			UE_LOG(LogOrlixAI, Warning, TEXT("AutoSave: did not save %s: %s"), *PackageName, *OrlixAINewAssetLocation::OutsideProjectMessage(PackageName));
			return;
		}
		FSavePackageArgs SaveArgs;
		SaveArgs.TopLevelFlags = RF_NoFlags;
		SaveArgs.SaveFlags = SAVE_None;
		SaveArgs.bWarnOfLongFilename = true;
		SaveArgs.bSlowTask = true;
		// The engine's GError is fatal: a read-only or locked package would stop the editor instead of being reported.
		SaveArgs.Error = GWarn;
		if (!UPackage::SavePackage(Package, Asset, *FileName, SaveArgs))
		{
			UE_LOG(LogOrlixAI, Warning, TEXT("AutoSave: failed to save %s (read-only or locked by source control?)"), *PackageName);
		}
	}
}

FString GetPackageSaveFilename(const UPackage* Package)
{
	const bool bMap = UWorld::FindWorldInPackage(const_cast<UPackage*>(Package)) != nullptr;
	return FPackageName::LongPackageNameToFilename(Package->GetName(),
		bMap ? FPackageName::GetMapPackageExtension() : FPackageName::GetAssetPackageExtension());
}

void AutoSaveBlueprint(UBlueprint* Blueprint)
{
	if (Blueprint && !IsBlueprintSaveSuppressedForEvaluation())
	{
		SaveEditedPackage(Blueprint);
	}
}

void AutoSaveAsset(UObject* Asset)
{
	if (Asset && !IsAssetSaveSuppressedForEvaluation())
	{
		SaveEditedPackage(Asset);
	}
}
