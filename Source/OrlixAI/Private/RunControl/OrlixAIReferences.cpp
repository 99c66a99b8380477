// The references block: the assets a message refers to, checked against the asset registry, in front of its text.

#include "OrlixAIModule.h"

#include "AssetRegistry/AssetRegistryModule.h"
#include "AssetRegistry/IAssetRegistry.h"
#include "Misc/PackageName.h"
#include "Modules/ModuleManager.h"
#include "OrlixAILog.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"

namespace
{
	// The class name compared here is the one in the message's references JSON, not the class the
	// asset registry reports. Case is ignored.
	bool ReferencesIsBlueprintClass(const FString& Class)
	{
		return Class.Equals(TEXT("Blueprint"), ESearchCase::IgnoreCase) || Class.Equals(TEXT("AnimBlueprint"), ESearchCase::IgnoreCase)
			|| Class.Equals(TEXT("WidgetBlueprint"), ESearchCase::IgnoreCase);
	}

	/** The text after the last dot (all of it without one). */
	FString ReferencesAfterLastDot(const FString& Text)
	{
		int32 Dot = INDEX_NONE;
		return Text.FindLastChar(TEXT('.'), Dot) ? Text.RightChop(Dot + 1) : Text;
	}

	/** The asset at the object path, else the first asset of its package; invalid when neither is known. */
	FAssetData ReferencesFindAsset(const IAssetRegistry& Registry, const FString& ObjectPath)
	{
		// An exact object path wins. Otherwise the path is cut down to its package name, so a
		// reference that gives only the package, or a stale object name inside an existing
		// package, still finds an asset.
		FAssetData Asset = Registry.GetAssetByObjectPath(FSoftObjectPath(ObjectPath));
		if (Asset.IsValid())
		{
			return Asset;
		}
		TArray<FAssetData> PackageAssets;
		Registry.GetAssetsByPackageName(FName(*FPackageName::ObjectPathToPackageName(ObjectPath)), PackageAssets);
		return PackageAssets.Num() > 0 ? PackageAssets[0] : FAssetData();
	}

	/** The one registry fact shown for a reference of the class; empty when the class has none or the tag is missing. */
	FString ReferencesSummary(const FAssetData& Asset, const FString& Class)
	{
		FString Tag;
		if (ReferencesIsBlueprintClass(Class) && Asset.GetTagValue(TEXT("ParentClass"), Tag))
		{
			// The tag can be a quoted export path: "Class'/Script/Engine.Actor'" is cut after the
			// last dot to "Actor'", and dropping the closing quote leaves "Actor".
			FString Parent = ReferencesAfterLastDot(Tag);
			Parent.RemoveFromEnd(TEXT("'"));
			return Parent.IsEmpty() ? FString() : FString::Printf(TEXT("parent: %s"), *Parent);
		}
		if (Class.Equals(TEXT("DataTable"), ESearchCase::IgnoreCase) && Asset.GetTagValue(TEXT("RowStructure"), Tag))
		{
			const FString Row = ReferencesAfterLastDot(Tag);
			return Row.IsEmpty() ? FString() : FString::Printf(TEXT("row: %s"), *Row);
		}
		if (Class.Equals(TEXT("Texture2D"), ESearchCase::IgnoreCase) && Asset.GetTagValue(TEXT("Dimensions"), Tag))
		{
			return Tag;
		}
		return FString();
	}
}

// Turns the references JSON into checked entries in input order. Elements that are not objects or
// have no path are skipped, while assets unknown to the registry are kept and flagged, so the
// agent is told that they are missing.
void FOrlixAIModule::ResolveRefs(const FString& RefsJson, TArray<FAssetRef>& OutRefs)
{
	// Cleared before any early return, so empty or unparsable input yields an empty list instead
	// of the caller's old entries.
	OutRefs.Reset();
	if (RefsJson.IsEmpty())
	{
		return;
	}
	TArray<TSharedPtr<FJsonValue>> Elements;
	if (!FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(RefsJson), Elements))
	{
		UE_LOG(LogOrlixAI, Warning, TEXT("ResolveRefs: failed to parse RefsJson — treating as empty refs"));
		return;
	}
	const IAssetRegistry& Registry = FModuleManager::LoadModuleChecked<FAssetRegistryModule>(TEXT("AssetRegistry")).Get();
	for (const TSharedPtr<FJsonValue>& Element : Elements)
	{
		const TSharedPtr<FJsonObject>* Object = nullptr;
		if (!Element.IsValid() || !Element->TryGetObject(Object))
		{
			continue;
		}
		// Each field is read on its own and keeps its default when absent or of an unusable type;
		// only the path is required.
		FAssetRef Ref;
		(*Object)->TryGetStringField(TEXT("path"), Ref.Path);
		(*Object)->TryGetStringField(TEXT("name"), Ref.Name);
		(*Object)->TryGetStringField(TEXT("class"), Ref.Class);
		(*Object)->TryGetBoolField(TEXT("focused"), Ref.bFocused);
		if (Ref.Path.IsEmpty())
		{
			continue;
		}
		const FAssetData Asset = ReferencesFindAsset(Registry, Ref.Path);
		Ref.bMissing = !Asset.IsValid();
		if (!Ref.bMissing)
		{
			Ref.Summary = ReferencesSummary(Asset, Ref.Class);
		}
		OutRefs.Add(MoveTemp(Ref));
	}
}

// Writes one line per distinct path, such as "- blueprint /Game/BP_Door.BP_Door (focused) (parent:
// Actor)" or "- (missing) /Game/Old.Old". No references give an empty string instead of an empty
// block, which LaunchAgent tests to send the bare text.
FString FOrlixAIModule::FormatReferencesBlock(const TArray<FAssetRef>& Refs)
{
	if (Refs.Num() == 0)
	{
		return FString();
	}
	TSet<FString> SeenPaths;
	FString Lines;
	for (const FAssetRef& Ref : Refs)
	{
		bool bAlreadySeen = false;
		// Add reports through its second argument whether the path was already in the set. The
		// first entry for a path wins, so a later duplicate marked as focused does not add the
		// mark.
		SeenPaths.Add(Ref.Path.ToLower(), &bAlreadySeen);
		if (bAlreadySeen)
		{
			continue;
		}
		if (Ref.bMissing)
		{
			Lines += FString::Printf(TEXT("- (missing) %s\n"), *Ref.Path);
			continue;
		}
		Lines += FString::Printf(TEXT("- %s %s"), *Ref.Class.ToLower(), *Ref.Path);
		if (Ref.bFocused)
		{
			Lines += TEXT(" (focused)");
		}
		if (!Ref.Summary.IsEmpty())
		{
			Lines += FString::Printf(TEXT(" (%s)"), *Ref.Summary);
		}
		Lines += TEXT("\n");
	}
	return FString::Printf(TEXT("<references>\n%s</references>\n\n"), *Lines);
}

// Produces the text block and, from the same resolved entries, the Blueprint paths whose graphs
// LaunchAgent snapshots for the diff.
FString FOrlixAIModule::BuildReferencesBlock(const FString& RefsJson, TArray<FString>& OutBlueprintPaths)
{
	OutBlueprintPaths.Reset();
	TArray<FAssetRef> Refs;
	ResolveRefs(RefsJson, Refs);
	for (const FAssetRef& Ref : Refs)
	{
		// Missing assets are left out because there is no graph to snapshot. Contains compares
		// FString values without regard to case, so a path repeated in another case is listed
		// once, as in the block.
		if (!Ref.bMissing && ReferencesIsBlueprintClass(Ref.Class) && !OutBlueprintPaths.Contains(Ref.Path))
		{
			OutBlueprintPaths.Add(Ref.Path);
		}
	}
	return FormatReferencesBlock(Refs);
}
