#include "AnimGraphNode_AimOffsetLookAt.h"
#include "Animation/AimOffsetBlendSpace.h"
#include "Animation/AimOffsetBlendSpace1D.h"
#include "BlueprintActionDatabaseRegistrar.h"
#include "BlueprintNodeSpawner.h"
#include "EdGraph/EdGraphPin.h"
#include "Kismet2/CompilerResultsLog.h"
#include "UObject/IntrinsicReflection.h"
#include "UObject/UObjectIterator.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimGraphNode_AimOffsetLookAt, UAnimGraphNode_BlendSpaceBase, {
	UE::CoreUObject::AddNativeProperty(Class, TEXT("Node"), &UAnimGraphNode_AimOffsetLookAt::Node, CPF_Edit)->SetMetaData(TEXT("Category"), TEXT("Settings"));
})

namespace
{
	bool IsAimOffset(const UBlendSpace* BlendSpace)
	{
		return BlendSpace->IsA<UAimOffsetBlendSpace>() || BlendSpace->IsA<UAimOffsetBlendSpace1D>();
	}

	/** The node's blend space, else the one its BlendSpace pin holds (shown as a pin, the asset is the pin's). */
	const UBlendSpace* ResolveBlendSpace(const UBlendSpace* NodeBlendSpace, const UEdGraphPin* BlendSpacePin)
	{
		return NodeBlendSpace || !BlendSpacePin ? NodeBlendSpace : Cast<UBlendSpace>(BlendSpacePin->DefaultObject);
	}
}

FText UAnimGraphNode_AimOffsetLookAt::GetTooltipText() const
{
	return GetNodeTitle(ENodeTitleType::ListView);
}

FText UAnimGraphNode_AimOffsetLookAt::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	const UBlendSpace* BlendSpace = ResolveBlendSpace(Node.GetBlendSpace(), FindPin(TEXT("BlendSpace")));
	const FString Name = BlendSpace ? BlendSpace->GetName() : FString(TEXT("(None)"));
	if (TitleType == ENodeTitleType::ListView || TitleType == ENodeTitleType::MenuTitle)
	{
		return FText::FromString(FString::Printf(TEXT("LookAt AimOffset '%s'"), *Name));
	}
	return FText::FromString(FString::Printf(TEXT("%s\nLookAt AimOffset"), *Name));
}

void UAnimGraphNode_AimOffsetLookAt::ValidateAnimNodeDuringCompilation(USkeleton* ForSkeleton, FCompilerResultsLog& MessageLog)
{
	Super::ValidateAnimNodeDuringCompilation(ForSkeleton, MessageLog);
	UEdGraphPin* BlendSpacePin = FindPin(TEXT("BlendSpace"));
	ValidateAnimNodeDuringCompilationHelper(ForSkeleton, MessageLog, Node.GetBlendSpace(), UBlendSpace::StaticClass(), BlendSpacePin, TEXT("BlendSpace"));
	const UBlendSpace* BlendSpace = ResolveBlendSpace(Node.GetBlendSpace(), BlendSpacePin);
	if (BlendSpace && !IsAimOffset(BlendSpace))
	{
		MessageLog.Error(TEXT("@@ references an invalid blend space (one that is not an aim offset)"), this);
	}
	if (FMath::IsNearlyZero(Node.SocketAxis.SizeSquared()))
	{
		MessageLog.Error(TEXT("Socket axis for node @@ is zero."), this);
	}
}

void UAnimGraphNode_AimOffsetLookAt::CustomizePinData(UEdGraphPin* Pin, FName SourcePropertyName, int32 ArrayIndex) const
{
	Super::CustomizePinData(Pin, SourcePropertyName, ArrayIndex);
	// The look-at works the coordinates out: a pin for them would do nothing.
	const UBlendSpace* BlendSpace = GetBlendSpace();
	if (!BlendSpace)
	{
		return;
	}
	const TCHAR* const AxisPins[] = {TEXT("X"), TEXT("Y"), TEXT("Z")};
	for (int32 Axis = 0; Axis < 3; ++Axis)
	{
		if (SourcePropertyName == AxisPins[Axis] || SourcePropertyName == FName(*BlendSpace->GetBlendParameter(Axis).DisplayName))
		{
			Pin->bHidden = true;
		}
	}
}

void UAnimGraphNode_AimOffsetLookAt::GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const
{
	// One entry per aim offset loaded, none bare. The stand-in's registrar keys every entry under the node class.
	UClass* NodeClass = GetClass();
	if (!ActionRegistrar.IsOpenForRegistration(NodeClass))
	{
		return;
	}
	for (TObjectIterator<UBlendSpace> It; It; ++It)
	{
		UBlendSpace* BlendSpace = *It;
		if (BlendSpace->IsAsset() && IsAimOffset(BlendSpace))
		{
			TWeakObjectPtr<UBlendSpace> WeakBlendSpace(BlendSpace);
			ActionRegistrar.AddBlueprintAction(UBlueprintNodeSpawner::Create(NodeClass, nullptr,
				UBlueprintNodeSpawner::FCustomizeNodeDelegate::CreateLambda([WeakBlendSpace](UEdGraphNode* NewNode, bool bIsTemplateNode)
				{
					CastChecked<UAnimGraphNode_AimOffsetLookAt>(NewNode)->Node.SetBlendSpace(WeakBlendSpace.Get());
				})));
		}
	}
}

void UAnimGraphNode_AimOffsetLookAt::SetAnimationAsset(UAnimationAsset* Asset)
{
	if (UBlendSpace* BlendSpace = Cast<UBlendSpace>(Asset))
	{
		Node.SetBlendSpace(BlendSpace);
	}
}
