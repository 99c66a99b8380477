/*
 * Animation graph node that mirrors a pose with the help of a mirror data table. The menu offers
 * one entry for each table the asset registry reports, plus a bare entry, and the entry picked
 * decides whether the new node starts with a table. From then on the table held in Node drives the
 * title and is checked at compile time.
 */
#include "AnimGraphNode_Mirror.h"
#include "Animation/MirrorDataTable.h"
#include "AssetRegistry/IAssetRegistry.h"
#include "BlueprintActionDatabaseRegistrar.h"
#include "BlueprintNodeSpawner.h"
#include "Kismet2/CompilerResultsLog.h"
#include "Templates/Casts.h"
#include "UObject/IntrinsicReflection.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimGraphNode_Mirror, UAnimGraphNode_Base, {
	UE::CoreUObject::AddNativeProperty(Class, TEXT("Node"), &UAnimGraphNode_Mirror::Node, CPF_Edit);
})

FText UAnimGraphNode_Mirror::GetTooltipText() const
{
	return FText::FromString(TEXT("Mirror Pose"));
}

FText UAnimGraphNode_Mirror::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	const UMirrorDataTable* MirrorTable = Node.GetMirrorDataTable();
	// With a table named MT_Hero the title is "Mirror with MT_Hero"; with no table it is just
	// "Mirror".
	return MirrorTable ? GetTitleGivenAssetInfo(FText::FromName(MirrorTable->GetFName())) : FText::FromString(TEXT("Mirror"));
}

FText UAnimGraphNode_Mirror::GetMenuCategory() const
{
	return FText::FromString(TEXT("Animation|Misc."));
}

void UAnimGraphNode_Mirror::GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const
{
	UClass* ActionKey = GetClass();
	// Skips the registry query and the spawners when the registrar is not taking actions for this
	// class.
	if (!ActionRegistrar.IsOpenForRegistration(ActionKey))
	{
		return;
	}
	TArray<FAssetData> MirrorTables;
	if (const IAssetRegistry* AssetRegistry = IAssetRegistry::Get())
	{
		// The last argument also finds assets of classes derived from the table class. With no
		// registry the array stays empty and only the bare entry is added.
		AssetRegistry->GetAssetsByClass(UMirrorDataTable::StaticClass()->GetClassPathName(), MirrorTables, true);
	}
	for (const FAssetData& MirrorTable : MirrorTables)
	{
		// The lambda captures the asset data by value because it runs when a node is spawned,
		// after the loop variable is gone.
		UBlueprintNodeSpawner* Spawner = UBlueprintNodeSpawner::Create(ActionKey, nullptr,
			UBlueprintNodeSpawner::FCustomizeNodeDelegate::CreateLambda([MirrorTable](UEdGraphNode* NewNode, bool bIsTemplateNode)
			{
				// A template only shows a table already loaded; a placed node loads its table.
				UMirrorDataTable* Table = Cast<UMirrorDataTable>(bIsTemplateNode ? MirrorTable.FastGetAsset() : MirrorTable.GetAsset());
				// Null if a template's table is not loaded or a load fails; the node is then left
				// as it was created.
				if (Table)
				{
					CastChecked<UAnimGraphNode_Mirror>(NewNode)->Node.SetMirrorDataTable(Table);
				}
			}));
		// Built from the asset data alone, so listing a table does not load it. Sharing the title
		// helper keeps the menu entry and the placed node worded alike.
		Spawner->DefaultMenuSignature.MenuName = GetTitleGivenAssetInfo(FText::FromName(MirrorTable.AssetName));
		ActionRegistrar.AddBlueprintAction(ActionKey, Spawner);
	}
	// The bare node, for a table chosen later.
	UBlueprintNodeSpawner* EmptySpawner = UBlueprintNodeSpawner::Create(ActionKey);
	EmptySpawner->DefaultMenuSignature.MenuName = FText::FromString(TEXT("Mirror"));
	ActionRegistrar.AddBlueprintAction(ActionKey, EmptySpawner);
}

void UAnimGraphNode_Mirror::ValidateAnimNodeDuringCompilation(USkeleton* ForSkeleton, FCompilerResultsLog& MessageLog)
{
	Super::ValidateAnimNodeDuringCompilation(ForSkeleton, MessageLog);
	const UMirrorDataTable* MirrorTable = Node.GetMirrorDataTable();
	// Testing for a missing table first lets the next branch read its skeleton. That branch only
	// warns, and is passed over when there is no skeleton to compile for.
	if (!MirrorTable)
	{
		MessageLog.Error(TEXT("@@ does not have a mirror data table selected.  Please select a table or delete the node."), this);
	}
	else if (ForSkeleton && !MirrorTable->Skeleton)
	{
		MessageLog.Warning(TEXT("@@ has a mirror data table that has a missing skeleton. Please update the table or create a new table for the skeleton."), this);
	}
}

FText UAnimGraphNode_Mirror::GetTitleGivenAssetInfo(const FText& AssetName)
{
	return FText::FromString(FString::Printf(TEXT("Mirror with %s"), *AssetName.ToString()));
}
