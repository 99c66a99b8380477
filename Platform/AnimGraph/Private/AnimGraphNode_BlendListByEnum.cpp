/*
 * Binds a blend node to an enum, with one default pose plus one pose for each enum entry the user
 * has exposed. VisibleEnumEntries and the poses run in parallel, shifted by one: entry i belongs
 * to pose i + 1. Exposing or removing an entry therefore changes both lists before the node is
 * reconstructed, and the pin labels are then worked out from the pin names and that shift.
 */
#include "AnimGraphNode_BlendListByEnum.h"
#include "BlueprintActionDatabaseRegistrar.h"
#include "BlueprintNodeSpawner.h"
#include "EdGraph/EdGraphPin.h"
#include "Kismet2/BlueprintEditorUtils.h"
#include "Kismet2/CompilerResultsLog.h"
#include "ScopedTransaction.h"
#include "UObject/IntrinsicReflection.h"

// BoundEnum and VisibleEnumEntries carry no CPF_Edit flag, unlike Node: they change through the
// menu spawner and the expose and remove methods.
IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimGraphNode_BlendListByEnum, UAnimGraphNode_BlendListBase, {
	UE::CoreUObject::AddNativeProperty(Class, TEXT("Node"), &UAnimGraphNode_BlendListByEnum::Node, CPF_Edit);
	UE::CoreUObject::AddNativeProperty(Class, TEXT("BoundEnum"), &UAnimGraphNode_BlendListByEnum::BoundEnum);
	UE::CoreUObject::AddNativeProperty(Class, TEXT("VisibleEnumEntries"), &UAnimGraphNode_BlendListByEnum::VisibleEnumEntries);
})

UAnimGraphNode_BlendListByEnum::UAnimGraphNode_BlendListByEnum()
{
	// Pose 0 is the default pose, which has no entry in VisibleEnumEntries.
	Node.AddPose();
}

FText UAnimGraphNode_BlendListByEnum::GetMenuCategory() const
{
	return FText::FromString(TEXT("Animation|Blends"));
}

FText UAnimGraphNode_BlendListByEnum::GetTooltipText() const
{
	return GetNodeTitle(ENodeTitleType::ListView);
}

FText UAnimGraphNode_BlendListByEnum::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	if (!BoundEnum)
	{
		return FText::FromString(TEXT("Blend Poses by enum"));
	}
	return FText::FromString(FString::Printf(TEXT("Blend Poses (%s)"), *BoundEnum->GetName()));
}

void UAnimGraphNode_BlendListByEnum::GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const
{
	// Captured by value so that the spawner delegate does not depend on this node staying alive.
	UClass* NodeClass = GetClass();
	ActionRegistrar.RegisterEnumActions(FBlueprintActionDatabaseRegistrar::FMakeEnumSpawnerDelegate::CreateLambda([NodeClass](const UEnum* Enum)
	{
		// The spawner can outlive the enum, so it holds it weakly. If the enum is gone when a node
		// is placed, BoundEnum becomes null and compilation reports it.
		const TWeakObjectPtr<UEnum> WeakEnum(const_cast<UEnum*>(Enum));
		return UBlueprintNodeSpawner::Create(NodeClass, nullptr,
			UBlueprintNodeSpawner::FCustomizeNodeDelegate::CreateLambda([WeakEnum](UEdGraphNode* NewNode, bool /*bIsTemplateNode*/)
			{
				static_cast<UAnimGraphNode_BlendListByEnum*>(NewNode)->BoundEnum = WeakEnum.Get();
			}));
	}));
}

void UAnimGraphNode_BlendListByEnum::ExposeEnumElementAsPin(FName EnumElementName)
{
	// A duplicate would give one enum value two poses, so exposing an entry again changes nothing
	// and opens no transaction.
	if (VisibleEnumEntries.Contains(EnumElementName))
	{
		return;
	}
	FScopedTransaction Transaction(FText::FromString(TEXT("ExposeElement")));
	// Modify has to come before the changes, inside the transaction, so that undo restores the
	// earlier entries and poses.
	Modify();
	VisibleEnumEntries.Add(EnumElementName);
	Node.AddPose();
	ReconstructNode();
	FBlueprintEditorUtils::MarkBlueprintAsStructurallyModified(GetBlueprint());
}

void UAnimGraphNode_BlendListByEnum::RemovePinFromBlendList(UEdGraphPin* Pin)
{
	int32 RawArrayIndex = 0;
	bool bIsPosePin = false;
	bool bIsTimePin = false;
	// For example, "BlendPose_2" gives raw index 2 and entry index 1, while "BlendPose_0" gives
	// -1, which equals INDEX_NONE, and the method returns below.
	GetPinInformation(Pin->PinName.ToString(), RawArrayIndex, bIsPosePin, bIsTimePin);
	// The default pose (index 0) belongs to no entry and stays.
	const int32 ExposedEnumIndex = (bIsPosePin || bIsTimePin) ? RawArrayIndex - 1 : INDEX_NONE;
	if (ExposedEnumIndex == INDEX_NONE)
	{
		return;
	}
	FScopedTransaction Transaction(FText::FromString(TEXT("RemovePin")));
	Modify();
	VisibleEnumEntries.RemoveAt(ExposedEnumIndex);
	// Must be set before ReconstructNode, which uses it to drop the old pins of this entry. It is
	// the raw pose index, not the entry index, because the pins count the default pose too.
	RemovedPinArrayIndex = RawArrayIndex;
	Node.RemovePose(RawArrayIndex);
	ReconstructNode();
	FBlueprintEditorUtils::MarkBlueprintAsStructurallyModified(GetBlueprint());
}

void UAnimGraphNode_BlendListByEnum::GetPinInformation(const FString& InPinName, int32& Out_PinIndex, bool& Out_bIsPosePin, bool& Out_bIsTimePin)
{
	// Splits at the first underscore: "BlendTime_3" becomes array name "BlendTime" and index 3. A
	// name without an underscore yields INDEX_NONE and both flags false.
	const int32 UnderscoreIndex = InPinName.Find(TEXT("_"), ESearchCase::CaseSensitive);
	if (UnderscoreIndex == INDEX_NONE)
	{
		Out_bIsPosePin = false;
		Out_bIsTimePin = false;
		Out_PinIndex = INDEX_NONE;
		return;
	}
	const FString ArrayName = InPinName.Left(UnderscoreIndex);
	// The index is filled in for other array names as well, so callers have to check the two flags
	// before they use it.
	Out_PinIndex = FCString::Atoi(*InPinName.Mid(UnderscoreIndex + 1));
	Out_bIsPosePin = ArrayName.Equals(TEXT("BlendPose"), ESearchCase::CaseSensitive);
	Out_bIsTimePin = ArrayName.Equals(TEXT("BlendTime"), ESearchCase::CaseSensitive);
}

void UAnimGraphNode_BlendListByEnum::CustomizePinData(UEdGraphPin* Pin, FName SourcePropertyName, int32 ArrayIndex) const
{
	bool bIsPosePin = false;
	bool bIsTimePin = false;
	int32 RawArrayIndex = INDEX_NONE;
	GetPinInformation(Pin->PinName.ToString(), RawArrayIndex, bIsPosePin, bIsTimePin);
	if (!bIsPosePin && !bIsTimePin)
	{
		return;
	}
	FString Label = TEXT("Default");
	if (RawArrayIndex > 0)
	{
		// An entry the enum no longer has keeps its name; a pose beyond the entries has none.
		const int32 ExposedEnumPinIndex = RawArrayIndex - 1;
		if (VisibleEnumEntries.IsValidIndex(ExposedEnumPinIndex) && BoundEnum)
		{
			const FName EnumElementName = VisibleEnumEntries[ExposedEnumPinIndex];
			const int32 EnumIndex = BoundEnum->GetIndexByName(EnumElementName);
			// BlendPose_1 takes the display name of entry 0, so an entry shown as "Walking" labels
			// its pins "Walking Pose" and "Walking Blend Time".
			Label = EnumIndex != INDEX_NONE ? BoundEnum->GetDisplayNameTextByIndex(EnumIndex).ToString() : EnumElementName.ToString();
		}
		else
		{
			Label = TEXT("Invalid index");
		}
	}
	Pin->PinFriendlyName = FText::FromString(Label + (bIsPosePin ? TEXT(" Pose") : TEXT(" Blend Time")));
}

void UAnimGraphNode_BlendListByEnum::ValidateAnimNodeDuringCompilation(USkeleton* ForSkeleton, FCompilerResultsLog& MessageLog)
{
	Super::ValidateAnimNodeDuringCompilation(ForSkeleton, MessageLog);
	if (!BoundEnum)
	{
		MessageLog.Error(TEXT("@@ references an unknown enum; please select the enum to use"), this);
	}
}
