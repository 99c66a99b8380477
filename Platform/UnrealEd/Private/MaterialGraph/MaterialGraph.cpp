#include "MaterialGraph/MaterialGraph.h"
#include "MaterialGraph/MaterialGraphNode.h"
#include "MaterialGraph/MaterialGraphNode_Root.h"
#include "MaterialGraph/MaterialGraphNode_Custom.h"
#include "MaterialGraphNode_Knot.h"
#include "Materials/MaterialExpressionCustom.h"
#include "Materials/Material.h"
#include "Materials/MaterialExpression.h"
#include "Templates/Casts.h"
#include "UObject/IntrinsicReflection.h"

using UE::CoreUObject::AddNativeProperty;

IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialGraph, UEdGraph, {
	AddNativeProperty(Class, TEXT("Material"), &UMaterialGraph::Material);
	AddNativeProperty(Class, TEXT("RootNode"), &UMaterialGraph::RootNode);
})

namespace
{
	/** A node of that class for the expression. */
	template <typename TNode>
	UMaterialGraphNode* AddExpressionNode(UMaterialGraph& Graph, UMaterialExpression* Expression, bool bUserInvoked)
	{
		FGraphNodeCreator<TNode> Creator(Graph);
		TNode* Node = bUserInvoked ? Creator.CreateUserInvokedNode(false) : Creator.CreateNode(false);
		Node->MaterialExpression = Expression;
		Creator.Finalize();
		return Node;
	}

	/** Links an input pin to the pin of the output (OutputIndex) an expression input reads, when both have nodes. */
	void LinkInputPin(UEdGraphPin* InputPin, const FExpressionInput& Input, int32 OutputIndex,
		const TMap<UMaterialExpression*, UMaterialGraphNode*>& NodeOfExpression)
	{
		UMaterialGraphNode* const* Source = Input.Expression ? NodeOfExpression.Find(Input.Expression) : nullptr;
		UEdGraphPin* OutputPin = Source ? (*Source)->GetOutputPin(OutputIndex) : nullptr;
		if (InputPin && OutputPin)
		{
			InputPin->MakeLinkTo(OutputPin);
		}
	}

	/** Points an expression input at what the input pin is linked to (nothing when unlinked); Owner is recorded first when it changes. */
	void ReadInputFromPin(UObject* Owner, FExpressionInput& Input, const UEdGraphPin* InputPin)
	{
		const UEdGraphPin* OutputPin = InputPin && !InputPin->LinkedTo.IsEmpty() ? InputPin->LinkedTo[0] : nullptr;
		const UMaterialGraphNode* Source = OutputPin ? Cast<UMaterialGraphNode>(OutputPin->GetOwningNode()) : nullptr;
		UMaterialExpression* Expression = Source ? Source->MaterialExpression.Get() : nullptr;
		const int32 OutputIndex = Expression ? Source->GetPinIndexInDirection(OutputPin) : 0;
		if (Input.Expression != Expression || Input.OutputIndex != OutputIndex)
		{
			Owner->Modify();
			if (Expression)
			{
				Input.Connect(OutputIndex, Expression);
			}
			else
			{
				Input.Expression = nullptr;
				Input.OutputIndex = 0;
			}
		}
	}
}

void UMaterialGraph::RebuildGraph()
{
	check(Material);
	Modify();
	for (const TObjectPtr<UEdGraphNode>& Node : TArray<TObjectPtr<UEdGraphNode>>(Nodes))
	{
		RemoveNode(Node);
	}
	FGraphNodeCreator<UMaterialGraphNode_Root> Creator(*this);
	RootNode = Creator.CreateNode(false);
	RootNode->Material = Material;
	Creator.Finalize();
	for (UMaterialExpression* Expression : Material->GetExpressions())
	{
		AddExpression(Expression, false);
	}
	LinkGraphNodesFromMaterial();
}

UMaterialGraphNode* UMaterialGraph::AddExpression(UMaterialExpression* Expression, bool bUserInvoked)
{
	if (!Expression)
	{
		return nullptr;
	}
	Modify();
	// A reroute is drawn as a control point on its wire.
	const UClass* RerouteClass = FindObject<UClass>(nullptr, TEXT("/Script/Engine.MaterialExpressionReroute"));
	if (RerouteClass && Expression->IsA(RerouteClass))
	{
		return AddExpressionNode<UMaterialGraphNode_Knot>(*this, Expression, bUserInvoked);
	}
	if (UMaterialExpressionCustom* Custom = Cast<UMaterialExpressionCustom>(Expression))
	{
		// A custom expression the user places shows its code; older ones keep the collapsed view they were saved with.
		Custom->ShowCode = Custom->ShowCode || bUserInvoked;
		return AddExpressionNode<UMaterialGraphNode_Custom>(*this, Expression, bUserInvoked);
	}
	return AddExpressionNode<UMaterialGraphNode>(*this, Expression, bUserInvoked);
}

void UMaterialGraph::LinkGraphNodesFromMaterial()
{
	TMap<UMaterialExpression*, UMaterialGraphNode*> NodeOfExpression;
	for (UEdGraphNode* Node : Nodes)
	{
		Node->BreakAllNodeLinks();
		if (UMaterialGraphNode* ExpressionNode = Cast<UMaterialGraphNode>(Node); ExpressionNode && ExpressionNode->MaterialExpression)
		{
			NodeOfExpression.Add(ExpressionNode->MaterialExpression.Get(), ExpressionNode);
		}
	}
	if (RootNode)
	{
		for (UEdGraphPin* Pin : RootNode->Pins)
		{
			if (const FExpressionInput* Input = Material->GetExpressionInputForProperty(UMaterialGraphNode_Root::GetPinProperty(Pin)))
			{
				LinkInputPin(Pin, *Input, GetValidOutputIndex(Input), NodeOfExpression);
			}
		}
	}
	for (const TPair<UMaterialExpression*, UMaterialGraphNode*>& Entry : NodeOfExpression)
	{
		for (int32 Index = 0; const FExpressionInput* Input = Entry.Key->GetInput(Index); ++Index)
		{
			LinkInputPin(Entry.Value->GetInputPin(Index), *Input, GetValidOutputIndex(Input), NodeOfExpression);
		}
	}
}

void UMaterialGraph::LinkMaterialExpressionsFromGraph()
{
	for (UEdGraphNode* Node : Nodes)
	{
		if (Node == RootNode)
		{
			for (UEdGraphPin* Pin : RootNode->Pins)
			{
				if (FExpressionInput* Input = Material->GetExpressionInputForProperty(UMaterialGraphNode_Root::GetPinProperty(Pin)))
				{
					ReadInputFromPin(Material, *Input, Pin);
				}
			}
			continue;
		}
		const UMaterialGraphNode* ExpressionNode = Cast<UMaterialGraphNode>(Node);
		UMaterialExpression* Expression = ExpressionNode ? ExpressionNode->MaterialExpression.Get() : nullptr;
		if (!Expression)
		{
			continue;
		}
		for (int32 Index = 0; FExpressionInput* Input = Expression->GetInput(Index); ++Index)
		{
			ReadInputFromPin(Expression, *Input, ExpressionNode->GetInputPin(Index));
		}
		if (Expression->MaterialExpressionEditorX != Node->NodePosX || Expression->MaterialExpressionEditorY != Node->NodePosY)
		{
			Expression->Modify();
			Expression->MaterialExpressionEditorX = Node->NodePosX;
			Expression->MaterialExpressionEditorY = Node->NodePosY;
		}
	}
}

int32 UMaterialGraph::GetValidOutputIndex(const FExpressionInput* Input) const
{
	if (!Input->Expression || Input->Expression->GetOutputs().IsEmpty())
	{
		return 0;
	}
	const TArray<FExpressionOutput>& Outputs = Input->Expression->GetOutputs();
	const bool bOutputIndexIsValid = Outputs.IsValidIndex(Input->OutputIndex) && (Input->OutputIndex != 0 || Input->Mask == 0);
	for (int32 OutputIndex = 0; OutputIndex < Outputs.Num(); ++OutputIndex)
	{
		const FExpressionOutput& Output = Outputs[OutputIndex];
		const bool bMaskMatches = Output.Mask == Input->Mask && Output.MaskR == Input->MaskR && Output.MaskG == Input->MaskG && Output.MaskB == Input->MaskB &&
			Output.MaskA == Input->MaskA;
		if (bOutputIndexIsValid ? OutputIndex == Input->OutputIndex : bMaskMatches)
		{
			return OutputIndex;
		}
	}
	return Outputs.Num() - 1;
}
