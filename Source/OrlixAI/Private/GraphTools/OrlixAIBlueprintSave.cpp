#include "OrlixAIBlueprintSave.h"

#include "AssetTools/OrlixAINewAssetLocation.h"
#include "Containers/UnrealString.h"
#include "EdGraph/EdGraph.h"
#include "EdGraph/EdGraphNode.h"
#include "EdGraph/EdGraphPin.h"
#include "Engine/Blueprint.h"
#include "Engine/World.h"
#include "HAL/PlatformMisc.h"
#include "Misc/PackageName.h"
#include "OrlixAIErrorCodes.h"
#include "OrlixAILog.h"
#include "OrlixAIModule.h"
#include "Templates/Casts.h"
#include "UObject/Class.h"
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

	/** Whether the package is one the automatic save writes at all: a long package name outside "/Temp/". */
	bool IsSavedPackageName(const FString& PackageName)
	{
		return FPackageName::IsValidLongPackageName(PackageName) && !PackageName.StartsWith(TEXT("/Temp/"), ESearchCase::IgnoreCase);
	}

	/**
	 * Writes the asset's package to its file when it is dirty and its name is one that is saved. False, with the
	 * file and the reason in OutError and a warning logged, when the save failed or the file lies outside the
	 * project (through a symbolic link) and was not written for that.
	 */
	bool SaveEditedPackage(UObject* Asset, FString& OutError)
	{
		UPackage* Package = Asset->GetOutermost();
		if (!Package || !Package->IsDirty())
		{
			return true;
		}
		const FString PackageName = Package->GetName();
		if (!IsSavedPackageName(PackageName))
		{
			return true;
		}
		const FString FileName = GetPackageSaveFilename(Package);
		if (!OrlixAINewAssetLocation::IsFileInsideProject(FileName))
		{
			OutError = FString::Printf(TEXT("Could not save %s to '%s': %s"), *PackageName, *FileName, *OrlixAINewAssetLocation::OutsideProjectMessage(PackageName));
		}
		else if (SaveAssetPackage(Asset, OutError))
		{
			return true;
		}
		UE_LOG(LogOrlixAI, Warning, TEXT("AutoSave: %s"), *OutError);
		return false;
	}

	/** The asset a pin type's object belongs to: the object itself when it is an asset, a generated class's Blueprint. */
	UObject* TypeAsset(UObject* TypeObject)
	{
		if (const UClass* Class = Cast<UClass>(TypeObject); Class && Class->ClassGeneratedBy)
		{
			return Class->ClassGeneratedBy;
		}
		return TypeObject && TypeObject->IsAsset() ? TypeObject : nullptr;
	}

	/** Adds the assets of a pin type's objects that were made in memory and never written to a file. */
	void AddNeverSavedTypeAssets(const FEdGraphPinType& Type, const UPackage* Own, TArray<UObject*>& OutAssets)
	{
		for (UObject* TypeObject : {Type.PinSubCategoryObject.Get(), Type.PinValueType.TerminalSubCategoryObject.Get()})
		{
			UObject* Asset = TypeAsset(TypeObject);
			UPackage* Package = Asset ? Asset->GetOutermost() : nullptr;
			if (Package && Package != Own && Package->IsDirty() && IsSavedPackageName(Package->GetName())
				&& !FPackageName::DoesPackageExist(Package->GetName()))
			{
				OutAssets.AddUnique(Asset);
			}
		}
	}

	/** The never-saved assets whose types the Blueprint's member variables and graph pins use. */
	TArray<UObject*> FindNeverSavedTypeAssets(const UBlueprint* Blueprint)
	{
		const UPackage* Own = Blueprint->GetOutermost();
		TArray<UObject*> Assets;
		for (const FBPVariableDescription& Variable : Blueprint->NewVariables)
		{
			AddNeverSavedTypeAssets(Variable.VarType, Own, Assets);
		}
		TArray<UEdGraph*> Graphs;
		Blueprint->GetAllGraphs(Graphs);
		for (const UEdGraph* Graph : Graphs)
		{
			for (const UEdGraphNode* Node : Graph->Nodes)
			{
				for (const UEdGraphPin* Pin : Node->Pins)
				{
					AddNeverSavedTypeAssets(Pin->PinType, Own, Assets);
				}
			}
		}
		return Assets;
	}
}

bool SaveAssetPackage(UObject* Asset, FString& OutError)
{
	UPackage* Package = Asset->GetOutermost();
	const FString FileName = GetPackageSaveFilename(Package);
	FStringOutputDevice SaveErrors;
	// As the editor's own save of a package: every standalone object of the package and what it references, not
	// only what the asset references (a second asset or a loose standalone object would be dropped from the file).
	FSavePackageArgs SaveArgs;
	SaveArgs.TopLevelFlags = RF_Standalone;
	SaveArgs.SaveFlags = SAVE_None;
	SaveArgs.bWarnOfLongFilename = true;
	SaveArgs.bSlowTask = true;
	// The engine's GError is fatal: a read-only or locked package would stop the editor instead of being reported.
	SaveArgs.Error = &SaveErrors;
	if (!FileName.IsEmpty() && UPackage::SavePackage(Package, Asset, *FileName, SaveArgs))
	{
		return true;
	}
	FString Reason = SaveErrors.TrimStartAndEnd();
	if (Reason.IsEmpty())
	{
		Reason = FileName.IsEmpty() ? TEXT("the package name maps to no file") : TEXT("the engine's save reported no reason");
	}
	OutError = FString::Printf(TEXT("Could not save %s to '%s': %s"), *Package->GetName(), *FileName, *Reason);
	return false;
}

FString GetPackageSaveFilename(const UPackage* Package)
{
	const bool bMap = UWorld::FindWorldInPackage(const_cast<UPackage*>(Package)) != nullptr;
	return FPackageName::LongPackageNameToFilename(Package->GetName(),
		bMap ? FPackageName::GetMapPackageExtension() : FPackageName::GetAssetPackageExtension());
}

bool AutoSaveBlueprint(UBlueprint* Blueprint, FString& OutError)
{
	if (!Blueprint || IsBlueprintSaveSuppressedForEvaluation())
	{
		return true;
	}
	if (Blueprint->GetOutermost()->IsDirty())
	{
		// The types first: a Blueprint file whose variable types have no file would lose those variables on load.
		for (UObject* TypeAsset : FindNeverSavedTypeAssets(Blueprint))
		{
			if (!SaveEditedPackage(TypeAsset, OutError))
			{
				return false;
			}
		}
	}
	return SaveEditedPackage(Blueprint, OutError);
}

bool AutoSaveAsset(UObject* Asset, FString& OutError)
{
	return !Asset || IsAssetSaveSuppressedForEvaluation() || SaveEditedPackage(Asset, OutError);
}

FString UnsavedChangeMessage(const FString& SaveError)
{
	return SaveError + TEXT(". The change was made in the editor but is not on disk: it stays there unsaved and is lost when the editor closes");
}

TArray<FString> UnsavedChangeSuggestions()
{
	return {TEXT("Do not repeat the change: it is already made in the editor"),
		TEXT("Make the file's folder writable (or free disk space), then save the asset with manage_asset save")};
}

void SendUnsavedChangeError(const FHttpResultCallback& OnComplete, const FString& SaveError)
{
	FOrlixAIModule::SendError(OnComplete, OrlixAIErrorCodes::SaveFailed, UnsavedChangeMessage(SaveError), UnsavedChangeSuggestions());
}
