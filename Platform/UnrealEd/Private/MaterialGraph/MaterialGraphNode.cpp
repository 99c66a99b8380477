#include "MaterialGraph/MaterialGraphNode.h"
#include "MaterialGraph/MaterialGraph.h"
#include "Materials/Material.h"
#include "UObject/UObjectGlobals.h"
#include "MaterialGraph/MaterialGraphSchema.h"
#include "Materials/MaterialExpression.h"
#include "Materials/MaterialExpressionMaterialFunctionCall.h"
#include "UObject/Field.h"
#include "UObject/IntrinsicReflection.h"
#include "UObject/UnrealType.h"

using UE::CoreUObject::AddNativeProperty;

IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialGraphNode, UMaterialGraphNode_Base, {
	AddNativeProperty(Class, TEXT("MaterialExpression"), &UMaterialGraphNode::MaterialExpression);
})

namespace MaterialGraphNodePins
{
	/** One pin of an expression's node, as the node makes it. */
	struct FPinSpec
	{
		EEdGraphPinDirection Direction = EGPD_Input;
		FName Category;
		FName SubCategory;
		FName Name;
		/** The enumeration a byte setting's pin picks from. */
		UObject* SubCategoryObject = nullptr;
		/** Shown without a label: the name is made up only to find the pin by. */
		bool bUnlabelled = false;
		/** For a property pin, the property it edits. */
		FProperty* Property = nullptr;
		/** The value an input shows of the settings it stands for. */
		FString DefaultValue;
	};

	/**
	 * The channels an output's mask picks, as a pin sub-category: one channel, or all four; the editor names no other mix
	 * (a two- or three-channel output has none).
	 */
	FName MaskSubCategory(const FExpressionOutput& Output)
	{
		const int32 Channels = (Output.MaskR ? 1 : 0) | (Output.MaskG ? 2 : 0) | (Output.MaskB ? 4 : 0) | (Output.MaskA ? 8 : 0);
		switch (Channels)
		{
		case 1: return UMaterialGraphSchema::PSC_Red;
		case 2: return UMaterialGraphSchema::PSC_Green;
		case 4: return UMaterialGraphSchema::PSC_Blue;
		case 8: return UMaterialGraphSchema::PSC_Alpha;
		case 15: return UMaterialGraphSchema::PSC_RGBA;
		default: return NAME_None;
		}
	}

	/** The value a property pin edits, as its sub-category; none for a type the node cannot edit in place. */
	FName PropertyPinSubCategory(const FProperty& Property)
	{
		// A scalar is one channel, as the editor types it.
		if (Property.IsA<FFloatProperty>() || Property.IsA<FDoubleProperty>())
		{
			return UMaterialGraphSchema::PSC_Red;
		}
		if (Property.IsA<FIntProperty>() || Property.IsA<FUInt32Property>())
		{
			return UMaterialGraphSchema::PSC_Int;
		}
		if (Property.IsA<FByteProperty>())
		{
			return UMaterialGraphSchema::PSC_Byte;
		}
		if (Property.IsA<FBoolProperty>())
		{
			return UMaterialGraphSchema::PSC_Bool;
		}
		const FStructProperty* StructProperty = CastField<FStructProperty>(&Property);
		const FName Struct = StructProperty && StructProperty->Struct ? StructProperty->Struct->GetFName() : NAME_None;
		const TPair<const TCHAR*, FName> StructPins[] = {{TEXT("LinearColor"), UMaterialGraphSchema::PSC_RGBA}, {TEXT("Vector4"), UMaterialGraphSchema::PSC_Vector4},
			{TEXT("Vector4d"), UMaterialGraphSchema::PSC_Vector4}, {TEXT("Vector"), UMaterialGraphSchema::PSC_RGB}, {TEXT("Vector3f"), UMaterialGraphSchema::PSC_RGB},
			{TEXT("Vector2D"), UMaterialGraphSchema::PSC_RG}};
		for (const TPair<const TCHAR*, FName>& StructPin : StructPins)
		{
			if (!Struct.IsNone() && Struct == FName(StructPin.Key))
			{
				// A colour edited without its alpha is a three-channel pin.
				return StructPin.Value == UMaterialGraphSchema::PSC_RGBA && Property.HasMetaData(TEXT("HideAlphaChannel")) ? UMaterialGraphSchema::PSC_RGB
																														: StructPin.Value;
			}
		}
		return NAME_None;
	}

	/** The enumeration of a byte setting, the object its pin's sub-category names. */
	UObject* PropertyPinSubCategoryObject(const FProperty& Property)
	{
		const FByteProperty* Byte = CastField<FByteProperty>(&Property);
		return Byte ? Byte->Enum.Get() : nullptr;
	}

	/** The settings whose "OverridingInputProperty" names the input at Index: what the input stands for while open. */
	TArray<const FProperty*> OverridingProperties(UMaterialExpression& Expression, int32 Index)
	{
		TArray<const FProperty*> Properties;
		const FExpressionInput* Input = Expression.GetInput(Index);
		for (TFieldIterator<FProperty> It(Expression.GetClass()); It && Input; ++It)
		{
			const FString* Overridden = It->FindMetaData(TEXT("OverridingInputProperty"));
			const FStructProperty* InputProperty = Overridden ? CastField<FStructProperty>(Expression.GetClass()->FindPropertyByName(FName(**Overridden))) : nullptr;
			if (InputProperty && InputProperty->ContainerPtrToValuePtr<FExpressionInput>(&Expression) == Input)
			{
				Properties.Add(*It);
			}
		}
		return Properties;
	}

	/** An input's sub-category: that of the one setting it stands for, or the vector its two to four scalar settings make. */
	FName InputPinSubCategory(const TArray<const FProperty*>& Properties)
	{
		switch (Properties.Num())
		{
		case 1: return PropertyPinSubCategory(*Properties[0]);
		case 2: return UMaterialGraphSchema::PSC_RG;
		case 3: return UMaterialGraphSchema::PSC_RGB;
		case 4: return UMaterialGraphSchema::PSC_Vector4;
		default: return NAME_None;
		}
	}

	/** The components of a vector or colour setting, in their declared order. */
	TArray<double> StructComponents(const FStructProperty& Property, const void* Value)
	{
		TArray<double> Components;
		for (TFieldIterator<FProperty> It(Property.Struct); It; ++It)
		{
			if (const FNumericProperty* Numeric = CastField<FNumericProperty>(*It))
			{
				Components.Add(Numeric->GetFloatingPointPropertyValue(Numeric->ContainerPtrToValuePtr<void>(Value)));
			}
		}
		return Components;
	}

	/** Components joined by commas, each in its shortest form. */
	FString JoinComponents(TConstArrayView<double> Components)
	{
		TArray<FString> Texts;
		for (const double Component : Components)
		{
			Texts.Add(FString::SanitizeFloat(Component));
		}
		return FString::Join(Texts, TEXT(","));
	}

	/** A two-component value as a 2D vector writes itself. */
	FString Vector2DText(double X, double Y)
	{
		return FString::Printf(TEXT("X=%3.3f Y=%3.3f"), X, Y);
	}

	/**
	 * One setting's value as its pin shows it: a float in its shortest form but a double with six decimals, an
	 * enumeration's entry by its display name, a colour in its text form (three channels when its alpha is hidden),
	 * other vectors' components joined by commas; nothing for a type the node does not show.
	 */
	FString SettingText(const FProperty& Property, const UMaterialExpression& Expression)
	{
		const void* Value = Property.ContainerPtrToValuePtr<void>(&Expression);
		if (const FByteProperty* Byte = CastField<FByteProperty>(&Property))
		{
			const int64 Number = Byte->GetSignedIntPropertyValue(Value);
			return Byte->Enum ? Byte->Enum->GetDisplayNameTextByValue(Number).ToString() : FString::FromInt(static_cast<int32>(Number));
		}
		if (const FNumericProperty* Numeric = CastField<FNumericProperty>(&Property))
		{
			const double Number = Numeric->GetFloatingPointPropertyValue(Value);
			return !Numeric->IsFloatingPoint() ? FString::FromInt(static_cast<int32>(Numeric->GetSignedIntPropertyValue(Value)))
				: Property.IsA<FDoubleProperty>() ? LexToString(Number)
												  : FString::SanitizeFloat(Number);
		}
		if (const FBoolProperty* Bool = CastField<FBoolProperty>(&Property))
		{
			return Bool->GetPropertyValue(Value) ? TEXT("true") : TEXT("false");
		}
		const FStructProperty* Struct = CastField<FStructProperty>(&Property);
		const FName StructName = Struct && Struct->Struct ? Struct->Struct->GetFName() : NAME_None;
		const TArray<double> Components = Struct ? StructComponents(*Struct, Value) : TArray<double>();
		if (StructName == TEXT("LinearColor") && Components.Num() == 4)
		{
			return Property.HasMetaData(TEXT("HideAlphaChannel"))
				? JoinComponents(TConstArrayView<double>(Components.GetData(), 3))
				: FString::Printf(TEXT("(R=%f,G=%f,B=%f,A=%f)"), Components[0], Components[1], Components[2], Components[3]);
		}
		const bool bJoined = (Components.Num() == 4 && (StructName == TEXT("Vector4") || StructName == TEXT("Vector4d")))
			|| (Components.Num() == 3 && (StructName == TEXT("Vector") || StructName == TEXT("Vector3f")));
		if (bJoined)
		{
			return JoinComponents(Components);
		}
		return StructName == TEXT("Vector2D") && Components.Num() == 2 ? Vector2DText(Components[0], Components[1]) : FString();
	}

	/** What a pin shows of the settings it stands for: one setting's text, two as a 2D vector of their values, three or four joined. */
	FString SettingsText(TConstArrayView<const FProperty*> Properties, const UMaterialExpression& Expression)
	{
		TArray<FString> Texts;
		for (const FProperty* Property : Properties)
		{
			Texts.Add(SettingText(*Property, Expression));
		}
		switch (Texts.Num())
		{
		case 1: return Texts[0];
		// Read back as single-precision numbers, as the editor does.
		case 2: return Vector2DText(FCString::Atof(*Texts[0]), FCString::Atof(*Texts[1]));
		case 3:
		case 4: return FString::Join(Texts, TEXT(","));
		default: return FString();
		}
	}

	/** Base, or Base with the first free number from 2, so that no pin of the node shares the name. */
	FName UniquePinName(const TCHAR* Base, const TArray<FPinSpec>& Pins)
	{
		FName Name(Base);
		for (int32 Suffix = 2; Pins.ContainsByPredicate([&Name](const FPinSpec& Pin) { return Pin.Name == Name; }); ++Suffix)
		{
			Name = FName(*FString::Printf(TEXT("%s%d"), Base, Suffix));
		}
		return Name;
	}

	/**
	 * Edited properties marked "ShowAsInputPin" that stand for no input (an open input's value is not a pin of its own),
	 * each named as the details panel names the property ("X" for Constant2Vector's R, "Default Value").
	 */
	void AddPropertyPins(const UMaterialExpression& Expression, TArray<FPinSpec>& Pins)
	{
		for (TFieldIterator<FProperty> It(Expression.GetClass()); It; ++It)
		{
			const FString* ShowAsInputPin = It->FindMetaData(TEXT("ShowAsInputPin"));
			const bool bShown = ShowAsInputPin && (*ShowAsInputPin == TEXT("Primary") || *ShowAsInputPin == TEXT("Advanced"));
			const FName SubCategory = PropertyPinSubCategory(**It);
			if (bShown && It->HasAnyPropertyFlags(CPF_Edit) && !It->HasMetaData(TEXT("OverridingInputProperty")) && !SubCategory.IsNone())
			{
				Pins.Add({EGPD_Input, UMaterialGraphSchema::PC_Optional, SubCategory, FName(*It->GetDisplayNameText().ToString()), PropertyPinSubCategoryObject(**It), false, *It,
					SettingText(**It, Expression)});
			}
		}
	}

	/** The node's pins in order: one per expression input, one per property shown as a pin, one per output. */
	TArray<FPinSpec> PinsOf(UMaterialExpression& Expression)
	{
		TArray<FPinSpec> Pins;
		for (int32 Index = 0; Index < Expression.CountInputs(); ++Index)
		{
			const FName Category = Expression.IsInputConnectionRequired(Index) ? UMaterialGraphSchema::PC_Required : UMaterialGraphSchema::PC_Optional;
			const FName Name = UMaterialGraphNode::GetShortenPinName(Expression.GetInputName(Index));
			const TArray<const FProperty*> Overriding = OverridingProperties(Expression, Index);
			Pins.Add({EGPD_Input, Category, InputPinSubCategory(Overriding), Name.IsNone() ? UniquePinName(TEXT("Input"), Pins) : Name,
				Overriding.IsEmpty() ? nullptr : PropertyPinSubCategoryObject(*Overriding[0]), Name.IsNone(), nullptr, SettingsText(Overriding, Expression)});
		}
		AddPropertyPins(Expression, Pins);
		// The expression's flags say whether its outputs' pins show their names and their channels' colours.
		for (const FExpressionOutput& Output : Expression.GetOutputs())
		{
			const bool bMasked = Output.Mask && Expression.bShowMaskColorsOnPin;
			const FName Category = bMasked ? UMaterialGraphSchema::PC_Mask : NAME_None;
			const FName SubCategory = bMasked ? MaskSubCategory(Output) : NAME_None;
			const bool bUnlabelled = !Expression.bShowOutputNameOnPin || Output.OutputName.IsNone();
			Pins.Add({EGPD_Output, Category, SubCategory, bUnlabelled ? UniquePinName(TEXT("Output"), Pins) : Output.OutputName, nullptr, bUnlabelled});
		}
		return Pins;
	}
}

FName UMaterialGraphNode::GetShortenPinName(const FName PinName)
{
	const TPair<const TCHAR*, const TCHAR*> ShortNames[] = {{TEXT("Coordinates"), TEXT("UVs")}, {TEXT("TextureObject"), TEXT("Tex")}, {TEXT("Input"), TEXT("")},
		{TEXT("Exponent"), TEXT("Exp")}, {TEXT("AGreaterThanB"), TEXT("A > B")}, {TEXT("AEqualsB"), TEXT("A == B")}, {TEXT("ALessThanB"), TEXT("A < B")},
		{TEXT("MipLevel"), TEXT("Level")}, {TEXT("MipBias"), TEXT("Bias")}};
	const FString Name = PinName.ToString();
	for (const TPair<const TCHAR*, const TCHAR*>& Short : ShortNames)
	{
		if (Name.Equals(Short.Key, ESearchCase::IgnoreCase))
		{
			return FName(Short.Value);
		}
	}
	return PinName;
}

void UMaterialGraphNode::AllocateDefaultPins()
{
	if (!MaterialExpression)
	{
		return;
	}
	for (const MaterialGraphNodePins::FPinSpec& Spec : MaterialGraphNodePins::PinsOf(*MaterialExpression))
	{
		UEdGraphPin* Pin = CreatePin(Spec.Direction, Spec.Category, Spec.SubCategory, Spec.SubCategoryObject, Spec.Name);
		if (Spec.bUnlabelled)
		{
			Pin->PinFriendlyName = NSLOCTEXT("MaterialGraphNode", "Space", " ");
		}
		Pin->DefaultValue = Spec.DefaultValue;
		if (Spec.Property)
		{
			// Named as the details panel names the setting: the name is the label, no friendly name beside it.
			Pin->bNotConnectable = true;
			Pin->bAdvancedView = Spec.Property->GetMetaData(TEXT("ShowAsInputPin")) == TEXT("Advanced");
		}
	}
	// A node made again keeps the user's choice to show its advanced pins.
	if (AdvancedPinDisplay == ENodeAdvancedPins::NoPins && Pins.ContainsByPredicate([](const UEdGraphPin* Pin) { return Pin->bAdvancedView; }))
	{
		AdvancedPinDisplay = ENodeAdvancedPins::Hidden;
	}
}

TArray<FName> UMaterialGraphNode::MadePinNames(EEdGraphPinDirection Direction) const
{
	TArray<FName> Names;
	for (const MaterialGraphNodePins::FPinSpec& Spec : MaterialGraphNodePins::PinsOf(*MaterialExpression))
	{
		if (Spec.Direction == Direction)
		{
			Names.Add(Spec.Name);
		}
	}
	return Names;
}

int32 UMaterialGraphNode::GetOutputIndex(const UEdGraphPin* OutputPin) const
{
	if (!MaterialExpression || !OutputPin || OutputPin->Direction != EGPD_Output)
	{
		return INDEX_NONE;
	}
	return MadePinNames(EGPD_Output).IndexOfByKey(OutputPin->PinName);
}

void UMaterialGraphNode::PostPlacedNewNode()
{
	if (MaterialExpression)
	{
		NodePosX = MaterialExpression->MaterialExpressionEditorX;
		NodePosY = MaterialExpression->MaterialExpressionEditorY;
	}
}

namespace MaterialGraphNodePaste
{
	/**
	 * The expression and those of the nodes of the graph still waiting for their paste to be finished (their
	 * expressions are still inside them): the expressions pasted with it that it may refer to.
	 */
	TArray<UMaterialExpression*> PastedExpressions(const UMaterialGraph& Graph, UMaterialExpression& Expression)
	{
		TArray<UMaterialExpression*> Expressions{&Expression};
		for (const UEdGraphNode* Node : Graph.Nodes)
		{
			const UMaterialGraphNode* ExpressionNode = Cast<UMaterialGraphNode>(Node);
			UMaterialExpression* Other = ExpressionNode ? ExpressionNode->MaterialExpression.Get() : nullptr;
			if (Other && Other->GetOuter() == ExpressionNode)
			{
				Expressions.Add(Other);
			}
		}
		return Expressions;
	}
}

using MaterialGraphNodePaste::PastedExpressions;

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
	MaterialExpression->PostCopyNode(PastedExpressions(*Graph, *MaterialExpression));
	if (UMaterialExpressionMaterialFunctionCall* Call = Cast<UMaterialExpressionMaterialFunctionCall>(MaterialExpression))
	{
		// A call takes its inputs and outputs from its function, keeping the links of the inputs it had; a call of a
		// function that is not found has none, and its node loses the text's pins and their links.
		Call->UpdateFromFunctionResource();
		if (!Call->MaterialFunction && Call->FunctionInputs.IsEmpty() && Call->FunctionOutputs.IsEmpty())
		{
			DropPastedPins(*Material);
			return;
		}
	}
	// The pins are still the text's, in the text's order: each input's pin is found by the name the node gives it.
	const TArray<FName> InputNames = MadePinNames(EGPD_Input);
	for (int32 Index = 0; FExpressionInput* Input = MaterialExpression->GetInput(Index); ++Index)
	{
		const UEdGraphPin* InputPin = InputNames.IsValidIndex(Index) ? FindPin(InputNames[Index], EGPD_Input) : nullptr;
		const UEdGraphPin* OutputPin = InputPin && !InputPin->LinkedTo.IsEmpty() ? InputPin->LinkedTo[0] : nullptr;
		const UMaterialGraphNode* Source = OutputPin ? Cast<UMaterialGraphNode>(OutputPin->GetOwningNode()) : nullptr;
		const int32 OutputIndex = Source ? Source->GetOutputIndex(OutputPin) : INDEX_NONE;
		if (OutputIndex != INDEX_NONE)
		{
			Input->Connect(OutputIndex, Source->MaterialExpression);
		}
		else
		{
			Input->Expression = nullptr;
			Input->OutputIndex = 0;
		}
	}
}

void UMaterialGraphNode::DropPastedPins(UMaterial& Material)
{
	for (UEdGraphPin* Pin : TArray<UEdGraphPin*>(Pins))
	{
		RemovePin(Pin);
	}
	// Nodes pasted before this one may already read its outputs.
	for (UMaterialExpression* Expression : Material.Expressions)
	{
		for (int32 Index = 0; FExpressionInput* Input = Expression ? Expression->GetInput(Index) : nullptr; ++Index)
		{
			if (Input->Expression == MaterialExpression)
			{
				*Input = FExpressionInput();
			}
		}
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
		return FText::FromString(FName::NameToDisplayString(Kind, false));
	}
	// Parameters caption their name last; it reads best on top.
	TArray<FString> Captions;
	MaterialExpression->GetCaption(Captions);
	FString Title;
	for (int32 Index = Captions.Num() - 1; Index >= 0; --Index)
	{
		Title += Captions[Index] + (Index > 0 ? TEXT("\n") : TEXT(""));
	}
	// A folded node of shader input data says what kind it is under its title.
	if (MaterialExpression->bShaderInputData && (MaterialExpression->bHidePreviewWindow || MaterialExpression->bCollapsed))
	{
		const FName Class = MaterialExpression->GetClass()->GetFName();
		Title += Class == TEXT("MaterialExpressionTextureProperty") ? TEXT("\nTexture Property")
			: Class == TEXT("MaterialExpressionViewProperty")       ? TEXT("\nView Property")
																	: TEXT("\nInput Data");
	}
	return FText::FromString(Title);
}
