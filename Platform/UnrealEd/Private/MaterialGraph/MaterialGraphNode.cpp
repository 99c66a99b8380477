#include "MaterialGraph/MaterialGraphNode.h"
#include "MaterialGraph/MaterialGraph.h"
#include "Materials/Material.h"
#include "UObject/UObjectGlobals.h"
#include "MaterialGraph/MaterialGraphSchema.h"
#include "Materials/MaterialExpression.h"
#include "UObject/Field.h"
#include "UObject/IntrinsicReflection.h"

using UE::CoreUObject::AddNativeProperty;

IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialGraphNode, UMaterialGraphNode_Base, {
	AddNativeProperty(Class, TEXT("MaterialExpression"), &UMaterialGraphNode::MaterialExpression);
})

namespace
{
	/** The channels an output's mask picks, as a pin sub-category (none for a mix the editor does not name). */
	FName MaskSubCategory(const FExpressionOutput& Output)
	{
		const int32 Channels = (Output.MaskR ? 1 : 0) | (Output.MaskG ? 2 : 0) | (Output.MaskB ? 4 : 0) | (Output.MaskA ? 8 : 0);
		switch (Channels)
		{
		case 1: return UMaterialGraphSchema::PSC_Red;
		case 2: return UMaterialGraphSchema::PSC_Green;
		case 4: return UMaterialGraphSchema::PSC_Blue;
		case 8: return UMaterialGraphSchema::PSC_Alpha;
		case 7: return UMaterialGraphSchema::PSC_RGB;
		case 15: return UMaterialGraphSchema::PSC_RGBA;
		default: return NAME_None;
		}
	}
}

void UMaterialGraphNode::AllocateDefaultPins()
{
	if (!MaterialExpression)
	{
		return;
	}
	for (int32 Index = 0; Index < MaterialExpression->CountInputs(); ++Index)
	{
		const FName InputName = MaterialExpression->GetInputName(Index);
		CreatePin(EGPD_Input, UMaterialGraphSchema::PC_Required, InputName.IsNone() ? CreateUniquePinName(TEXT("Input")) : InputName);
	}
	for (const FExpressionOutput& Output : MaterialExpression->GetOutputs())
	{
		const FName Category = Output.Mask ? UMaterialGraphSchema::PC_Mask : NAME_None;
		const FName SubCategory = Output.Mask ? MaskSubCategory(Output) : NAME_None;
		CreatePin(EGPD_Output, Category, SubCategory, Output.OutputName.IsNone() ? CreateUniquePinName(TEXT("Output")) : Output.OutputName);
	}
}

void UMaterialGraphNode::PostPlacedNewNode()
{
	if (MaterialExpression)
	{
		NodePosX = MaterialExpression->MaterialExpressionEditorX;
		NodePosY = MaterialExpression->MaterialExpressionEditorY;
	}
}

void UMaterialGraphNode::PostPasteNode()
{
	UMaterialGraphNode_Base::PostPasteNode();
	const UMaterialGraph* Graph = Cast<UMaterialGraph>(GetGraph());
	UMaterial* Material = Graph ? Graph->Material.Get() : nullptr;
	if (!Material || !MaterialExpression || MaterialExpression->GetOuter() != this)
	{
		return;
	}
	const FName Name = StaticFindObjectFast(nullptr, Material, MaterialExpression->GetFName())
		? MakeUniqueObjectName(Material, MaterialExpression->GetClass())
		: MaterialExpression->GetFName();
	MaterialExpression->Rename(*Name.ToString(), Material, REN_DontCreateRedirectors);
	MaterialExpression->SetFlags(RF_Transactional);
	MaterialExpression->Material = Material;
	MaterialExpression->Function = nullptr;
	MaterialExpression->MaterialExpressionGuid = FGuid::NewGuid();
	MaterialExpression->MaterialExpressionEditorX = NodePosX;
	MaterialExpression->MaterialExpressionEditorY = NodePosY;
	Material->Modify();
	Material->Expressions.Add(MaterialExpression);
	for (int32 Index = 0; FExpressionInput* Input = MaterialExpression->GetInput(Index); ++Index)
	{
		const UEdGraphPin* InputPin = GetInputPin(Index);
		const UEdGraphPin* OutputPin = InputPin && !InputPin->LinkedTo.IsEmpty() ? InputPin->LinkedTo[0] : nullptr;
		const UMaterialGraphNode* Source = OutputPin ? Cast<UMaterialGraphNode>(OutputPin->GetOwningNode()) : nullptr;
		Input->Expression = Source ? Source->MaterialExpression.Get() : nullptr;
		Input->OutputIndex = Source ? Source->GetPinIndexInDirection(OutputPin) : 0;
	}
}

void UMaterialGraphNode::PrepareForCopying()
{
	if (MaterialExpression)
	{
		MaterialExpression->Rename(nullptr, this, REN_DontCreateRedirectors | REN_DoNotDirty);
	}
}

void UMaterialGraphNode::PostCopyNode()
{
	const UMaterialGraph* Graph = Cast<UMaterialGraph>(GetGraph());
	UMaterial* Owner = Graph ? Graph->Material.Get() : nullptr;
	if (MaterialExpression && Owner)
	{
		MaterialExpression->Rename(nullptr, Owner, REN_DontCreateRedirectors | REN_DoNotDirty);
	}
}

FText UMaterialGraphNode::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	if (!MaterialExpression)
	{
		return UMaterialGraphNode_Base::GetNodeTitle(TitleType);
	}
	if (TitleType == ENodeTitleType::ListView || TitleType == ENodeTitleType::MenuTitle)
	{
		FString Kind = MaterialExpression->GetClass()->GetName();
		Kind.RemoveFromStart(TEXT("MaterialExpression"));
		return FText::FromString(NameToDisplayString(Kind, false));
	}
	// Parameters caption their name last; it reads best on top.
	TArray<FString> Captions;
	MaterialExpression->GetCaption(Captions);
	FString Title;
	for (int32 Index = Captions.Num() - 1; Index >= 0; --Index)
	{
		Title += Captions[Index] + (Index > 0 ? TEXT("\n") : TEXT(""));
	}
	return FText::FromString(Title);
}
