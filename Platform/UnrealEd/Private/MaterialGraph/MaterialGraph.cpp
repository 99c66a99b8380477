/*
 * Keeps a material and its editor graph in step, in both directions. A rebuild discards the nodes,
 * makes the root and a node for each expression, and then links pins by reading the expression
 * inputs. The way back reads the pins' links and the nodes' positions into the material and its
 * expressions. Both directions rely on MaterialInputs, whose order ties each root pin to a
 * material property, so it has to be filled before the root is made or linked. Whichever side is
 * read wins: edits found only on the other side are overwritten.
 */
#include "MaterialGraph/MaterialGraph.h"
#include "MaterialGraph/MaterialGraphNode.h"
#include "MaterialGraph/MaterialGraphNode_Root.h"
#include "MaterialGraph/MaterialGraphNode_Custom.h"
#include "MaterialGraphNode_Knot.h"
#include "Materials/MaterialExpressionCustom.h"
#include "Materials/Material.h"
#include "Materials/MaterialAttributeDefinitionMap.h"
#include "Materials/MaterialExpression.h"
#include "Templates/Casts.h"
#include "UObject/IntrinsicReflection.h"

using UE::CoreUObject::AddNativeProperty;

IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialGraph, UEdGraph, {
	AddNativeProperty(Class, TEXT("Material"), &UMaterialGraph::Material);
	AddNativeProperty(Class, TEXT("RootNode"), &UMaterialGraph::RootNode);
})

#define LOCTEXT_NAMESPACE "MaterialGraph"

namespace MaterialGraphInputs
{
	// The label is looked up for this particular material, not for the property alone, so the list
	// has to be made anew for another material.
	FMaterialInputInfo Input(EMaterialProperty Property, UMaterial& Material, const FText& ToolTip)
	{
		return FMaterialInputInfo(FMaterialAttributeDefinitionMap::GetDisplayNameForMaterial(Property, &Material), Property, ToolTip);
	}

	/**
	 * The final node's inputs in the editor's order: the properties, the customized UVs, the later properties, then the
	 * whole attributes value and, last for the user's sake, the front material.
	 */
	TArray<FMaterialInputInfo> InputsOf(UMaterial& Material)
	{
		// An entry's position is its identity: root pins refer to it through SourceIndex and
		// GetInputIndexForProperty returns it. Inserting or moving an entry shifts the ones after
		// it, so a root node made from an older list no longer matches.
		TArray<FMaterialInputInfo> Inputs = {
			Input(MP_BaseColor, Material, LOCTEXT("BaseColorToolTip", "Defines the overall color of the Material. Each channel is automatically clamped between 0 and 1")),
			Input(MP_Metallic, Material, LOCTEXT("MetallicToolTip", "Controls how \"metal-like\" your surface looks like")),
			Input(MP_Specular, Material,
				LOCTEXT("SpecularToolTip", "Used to scale the current amount of specularity on non-metallic surfaces and is a value between 0 and 1, default at 0.5")),
			Input(MP_Roughness, Material,
				LOCTEXT("RoughnessToolTip", "Controls how rough the Material is. Roughness of 0 (smooth) is a mirror reflection and 1 (rough) is completely matte or diffuse")),
			Input(MP_Anisotropy, Material,
				LOCTEXT("AnisotropyToolTip", "Determines the extent the specular highlight is stretched along the tangent. Anisotropy from 0 to 1 results in a specular highlight that stretches from uniform to maximally stretched along the tangent direction.")),
			Input(MP_EmissiveColor, Material, LOCTEXT("EmissiveToolTip", "Controls which parts of your Material will appear to glow")),
			Input(MP_Opacity, Material,
				LOCTEXT("OpacityToolTip", "Controls the translucency of the Material. When Substrate is enabled, this input override alpha blending over the background when AlphaComposite blend mode is selected.")),
			Input(MP_OpacityMask, Material, LOCTEXT("OpacityMaskToolTip", "When in Masked mode, a Material is either completely visible or completely invisible")),
			Input(MP_Normal, Material, LOCTEXT("NormalToolTip", "Takes the input of a normal map")),
			Input(MP_Tangent, Material, LOCTEXT("TangentToolTip", "Takes the input of a tangent map. Useful for specifying anisotropy direction.")),
			Input(MP_WorldPositionOffset, Material, LOCTEXT("WorldPositionOffsetToolTip", "Allows for the vertices of a mesh to be manipulated in world space by the Material")),
			Input(MP_SubsurfaceColor, Material,
				LOCTEXT("SubsurfaceToolTip", "Allows you to add a color to your Material to simulate shifts in color when light passes through the surface")),
			// The custom data inputs' tool tips are their names.
			Input(MP_CustomData0, Material, FMaterialAttributeDefinitionMap::GetDisplayNameForMaterial(MP_CustomData0, &Material)),
			Input(MP_CustomData1, Material, FMaterialAttributeDefinitionMap::GetDisplayNameForMaterial(MP_CustomData1, &Material)),
			Input(MP_AmbientOcclusion, Material,
				LOCTEXT("AmbientOcclusionToolTip", "Simulate the self-shadowing that happens within crevices of a surface, or of a volume for volumetric clouds only")),
			Input(MP_Refraction, Material, LOCTEXT("RefractionToolTip", "Takes in a texture or value that simulates the index of refraction of the surface")),
		};
		// These names are the graph's own, without the space the attribute names have ("Customized UV0").
		for (uint32 UVIndex = 0; UVIndex < UE_ARRAY_COUNT(Material.CustomizedUVs); ++UVIndex)
		{
			// Relies on the customized UV properties having consecutive enum values: UVIndex 3
			// gives the label "Customized UV3" and the property MP_CustomizedUVs0 + 3.
			Inputs.Add(FMaterialInputInfo(FText::FromString(FString::Printf(TEXT("Customized UV%u"), UVIndex)), static_cast<EMaterialProperty>(MP_CustomizedUVs0 + UVIndex),
				FText::FromString(FString::Printf(TEXT("CustomizedUV%uToolTip"), UVIndex))));
		}
		Inputs.Append({
			Input(MP_PixelDepthOffset, Material, LOCTEXT("PixelDepthOffsetToolTip", "Pixel Depth Offset")),
			Input(MP_ShadingModel, Material, LOCTEXT("ShadingModelToolTip", "Selects which shading model should be used per pixel")),
			Input(MP_SurfaceThickness, Material,
				LOCTEXT("SurfaceThicknessToolTip", "Defines the surface's thickness when IsThinSurface is enabled on this node. Only available when Substrate is enabled for the project.")),
			Input(MP_Displacement, Material, LOCTEXT("DisplacementToolTip", "Specifies scalar vertex displacement.")),
			FMaterialInputInfo(LOCTEXT("MaterialAttributes", "Material Attributes"), MP_MaterialAttributes, LOCTEXT("MaterialAttributesToolTip", "Material Attributes")),
			Input(MP_FrontMaterial, Material, LOCTEXT("FrontMaterialToolTip", "Specify the front facing material")),
		});
		return Inputs;
	}
}

namespace
{
	/** A node of that class for the expression. */
	template <typename TNode>
	UMaterialGraphNode* AddExpressionNode(UMaterialGraph& Graph, UMaterialExpression* Expression, bool bUserInvoked)
	{
		FGraphNodeCreator<TNode> Creator(Graph);
		// False leaves the editor's selection alone, even for a node the user places.
		TNode* Node = bUserInvoked ? Creator.CreateUserInvokedNode(false) : Creator.CreateNode(false);
		// Has to come before Finalize, which places the node and allocates its pins: without an
		// expression UMaterialGraphNode would get no pins and would not take over the expression's
		// saved position.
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
			// MakeLinkTo records the link on both pins, so walking the inputs alone is enough to
			// restore every wire.
			InputPin->MakeLinkTo(OutputPin);
		}
	}

	/** Points an expression input at what the input pin is linked to (nothing when unlinked); Owner is recorded first when it changes. */
	void ReadInputFromPin(UObject* Owner, FExpressionInput& Input, const UEdGraphPin* InputPin)
	{
		// An input reads a single source, so only the first link counts.
		const UEdGraphPin* OutputPin = InputPin && !InputPin->LinkedTo.IsEmpty() ? InputPin->LinkedTo[0] : nullptr;
		const UMaterialGraphNode* Source = OutputPin ? Cast<UMaterialGraphNode>(OutputPin->GetOwningNode()) : nullptr;
		UMaterialExpression* Expression = Source ? Source->MaterialExpression.Get() : nullptr;
		// The pin's position among its node's outputs serves as the output index, because the node
		// makes one output pin per output, in the same order.
		const int32 OutputIndex = Expression ? Source->GetPinIndexInDirection(OutputPin) : 0;
		// Unchanged inputs are skipped, so their owners stay out of the undo record. An input
		// whose stored index was corrected for display does count as changed: stored as 0 but
		// linked to output 2, it is rewritten to 2.
		if (Input.Expression != Expression || Input.OutputIndex != OutputIndex)
		{
			Owner->Modify();
			if (Expression)
			{
				// Connect also copies the output's channel mask into the input, which setting the
				// two fields by hand would leave stale.
				Input.Connect(OutputIndex, Expression);
			}
			else
			{
				// Only the connection is cleared; the input's other fields keep their values.
				Input.Expression = nullptr;
				Input.OutputIndex = 0;
			}
		}
	}
}

// Positions and links not yet written back by LinkMaterialExpressionsFromGraph are lost here,
// since the new nodes take theirs from the material. Apart from the root, only nodes that stand
// for an expression are made again.
void UMaterialGraph::RebuildGraph()
{
	check(Material);
	Modify();
	RootNode = nullptr;
	// Walks a copy, because RemoveNode changes Nodes during the loop.
	for (const TObjectPtr<UEdGraphNode>& Node : TArray<TObjectPtr<UEdGraphNode>>(Nodes))
	{
		RemoveNode(Node);
	}
	MaterialInputs = MaterialGraphInputs::InputsOf(*Material);
	FGraphNodeCreator<UMaterialGraphNode_Root> Creator(*this);
	RootNode = Creator.CreateNode(false);
	// Set before Finalize, so that the root knows its material by the time its pins are made.
	RootNode->Material = Material;
	Creator.Finalize();
	for (UMaterialExpression* Expression : Material->GetExpressions())
	{
		// Not user invoked, so a rebuild does not unfold the code of custom expressions.
		AddExpression(Expression, false);
	}
	// Linking waits until every node exists, as an expression may read one that comes later in the
	// list.
	LinkGraphNodesFromMaterial();
}

// Makes only the node: it neither adds the expression to the material nor links any pins, so the
// caller has to do both. A null expression gives null and leaves the graph untouched.
UMaterialGraphNode* UMaterialGraph::AddExpression(UMaterialExpression* Expression, bool bUserInvoked)
{
	if (!Expression)
	{
		return nullptr;
	}
	Modify();
	// A reroute is drawn as a control point on its wire.
	const UClass* RerouteClass = FindObject<UClass>(nullptr, TEXT("/Script/Engine.MaterialExpressionReroute"));
	// The class is found by its path at run time; when it is not found, the expression goes on to
	// the checks below.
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

// Replaces all links in the graph with those the expression inputs describe. Links the user made
// but that were not yet written to the expressions disappear.
void UMaterialGraph::LinkGraphNodesFromMaterial()
{
	TMap<UMaterialExpression*, UMaterialGraphNode*> NodeOfExpression;
	for (UEdGraphNode* Node : Nodes)
	{
		// All links are broken in this first pass, before any is made; breaking them while linking
		// would undo links already made to nodes that come later.
		Node->BreakAllNodeLinks();
		if (UMaterialGraphNode* ExpressionNode = Cast<UMaterialGraphNode>(Node); ExpressionNode && ExpressionNode->MaterialExpression)
		{
			NodeOfExpression.Add(ExpressionNode->MaterialExpression.Get(), ExpressionNode);
		}
	}
	if (RootNode)
	{
		for (int32 Index = 0; Index < MaterialInputs.Num(); ++Index)
		{
			const FExpressionInput& Input = MaterialInputs[Index].GetExpressionInput(Material);
			// The root's input pins are asked for by position in MaterialInputs, so Index has to
			// mean the same in both.
			LinkInputPin(RootNode->GetInputPin(Index), Input, GetValidOutputIndex(&Input), NodeOfExpression);
		}
	}
	for (const TPair<UMaterialExpression*, UMaterialGraphNode*>& Entry : NodeOfExpression)
	{
		// GetInput returning null ends the walk, so an expression has to number its inputs without
		// gaps.
		for (int32 Index = 0; const FExpressionInput* Input = Entry.Key->GetInput(Index); ++Index)
		{
			LinkInputPin(Entry.Value->GetInputPin(Index), *Input, GetValidOutputIndex(Input), NodeOfExpression);
		}
	}
}

// Takes the graph as the truth and writes it to the material. An input for which no pin is found
// reads as unlinked and loses its connection, so the nodes' pins have to match their expressions'
// inputs before this is called.
void UMaterialGraph::LinkMaterialExpressionsFromGraph()
{
	for (UEdGraphNode* Node : Nodes)
	{
		if (Node == RootNode)
		{
			Material->Modify();
			Material->EditorX = RootNode->NodePosX;
			Material->EditorY = RootNode->NodePosY;
			for (UEdGraphPin* Pin : RootNode->Pins)
			{
				// Pins are matched by SourceIndex rather than by their place in Pins; one whose
				// index lies outside MaterialInputs is passed over.
				if (Pin->Direction == EGPD_Input && MaterialInputs.IsValidIndex(Pin->SourceIndex))
				{
					ReadInputFromPin(Material, MaterialInputs[Pin->SourceIndex].GetExpressionInput(Material), Pin);
				}
			}
			continue;
		}
		const UMaterialGraphNode* ExpressionNode = Cast<UMaterialGraphNode>(Node);
		UMaterialExpression* Expression = ExpressionNode ? ExpressionNode->MaterialExpression.Get() : nullptr;
		if (!Expression)
		{
			// Nodes without an expression have nothing to write back.
			continue;
		}
		for (int32 Index = 0; FExpressionInput* Input = Expression->GetInput(Index); ++Index)
		{
			ReadInputFromPin(Expression, *Input, ExpressionNode->GetInputPin(Index));
		}
		// Compared first, so that saving the graph records only the expressions whose nodes have
		// moved.
		if (Expression->MaterialExpressionEditorX != Node->NodePosX || Expression->MaterialExpressionEditorY != Node->NodePosY)
		{
			Expression->Modify();
			Expression->MaterialExpressionEditorX = Node->NodePosX;
			Expression->MaterialExpressionEditorY = Node->NodePosY;
		}
	}
}

// Gives INDEX_NONE for a property that is not in the list, which is also the case for all of them
// before the first rebuild.
int32 UMaterialGraph::GetInputIndexForProperty(EMaterialProperty Property) const
{
	return MaterialInputs.IndexOfByPredicate([Property](const FMaterialInputInfo& Input) { return Input.GetProperty() == Property; });
}

// Finds the output an input really reads, since its stored index may be out of range or may
// disagree with its mask. Input itself must not be null; an unconnected input, or a source without
// outputs, gives 0.
int32 UMaterialGraph::GetValidOutputIndex(const FExpressionInput* Input) const
{
	if (!Input->Expression || Input->Expression->GetOutputs().IsEmpty())
	{
		return 0;
	}
	const TArray<FExpressionOutput>& Outputs = Input->Expression->GetOutputs();
	// Index 0 together with a mask is not believed, as the mask may point to another output. With
	// outputs unmasked, R and G, an input storing index 0 and a mask of G fails this test, and the
	// search by mask below returns 2.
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
	// No output has the same mask, so the last one is used: 2 of three. The early return for empty
	// outputs keeps this from becoming -1.
	return Outputs.Num() - 1;
}

#undef LOCTEXT_NAMESPACE
