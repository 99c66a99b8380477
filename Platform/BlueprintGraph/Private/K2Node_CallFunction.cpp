#include "K2Node_CallFunction.h"
#include "EdGraphSchema_K2.h"
#include "Engine/Blueprint.h"
#include "FunctionParameterPins.h"
#include "UObject/EnumProperty.h"
#include "UObject/Interface.h"
#include "UObject/IntrinsicReflection.h"

using UE::CoreUObject::AddNativeProperty;

IMPLEMENT_INTRINSIC_ENUM(ENodePurityOverride, TEXT("/Script/BlueprintGraph"), "ENodePurityOverride", UEnum::ECppForm::EnumClass,
	{{TEXT("Unset"), 0}, {TEXT("Pure"), 1}, {TEXT("Impure"), 2}})

IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_CallFunction, UK2Node, {
	UE::CoreUObject::AddNativeBitfieldProperty<UK2Node_CallFunction>(Class, TEXT("bDefaultsToPureFunc"), ORLIX_NATIVE_BITFIELD_SETTER(UK2Node_CallFunction, bDefaultsToPureFunc));
	UE::CoreUObject::AddNativeBitfieldProperty<UK2Node_CallFunction>(Class, TEXT("bWantsEnumToExecExpansion"),
		ORLIX_NATIVE_BITFIELD_SETTER(UK2Node_CallFunction, bWantsEnumToExecExpansion));
	AddNativeProperty(Class, TEXT("FunctionReference"), &UK2Node_CallFunction::FunctionReference);
	AddNativeProperty(Class, TEXT("NodePurityOverride"), &UK2Node_CallFunction::NodePurityOverride);
})

namespace
{
	bool NameListContains(const FString& List, const FString& Name)
	{
		TArray<FString> Names;
		List.ParseIntoArray(Names, TEXT(","));
		return Names.ContainsByPredicate([&Name](const FString& Entry) { return Entry.TrimStartAndEnd().Equals(Name, ESearchCase::IgnoreCase); });
	}

	/** The enum an expanded parameter switches on: a byte's, an enum's; null for a bool or another type. */
	UEnum* ExpandedEnumOf(const FProperty* Param)
	{
		if (const FByteProperty* Byte = CastField<FByteProperty>(Param))
		{
			return Byte->Enum;
		}
		const FEnumProperty* Enum = CastField<FEnumProperty>(Param);
		return Enum ? Enum->GetEnum() : nullptr;
	}

	bool CanExpandAsExecs(const FProperty* Param)
	{
		return Param && (ExpandedEnumOf(Param) || Param->IsA<FBoolProperty>());
	}
}

void UK2Node_CallFunction::GetExpandEnumPinNames(const UFunction* Function, TArray<FName>& EnumNamesToCheck)
{
	EnumNamesToCheck.Reset();
	// Both keys list parameters, separated by ',' (and '|' within a group), the enum ones first.
	FString Lists = Function->GetMetaData(FBlueprintMetadata::MD_ExpandEnumAsExecs);
	const FString& Bools = Function->GetMetaData(FBlueprintMetadata::MD_ExpandBoolAsExecs);
	if (!Bools.IsEmpty())
	{
		Lists = Lists.IsEmpty() ? Bools : Lists + TEXT(", ") + Bools;
	}
	TArray<FString> Groups;
	Lists.ParseIntoArray(Groups, TEXT(","), false);
	for (const FString& Group : Groups)
	{
		TArray<FString> Entries;
		Group.TrimStartAndEnd().ParseIntoArray(Entries, TEXT("|"));
		for (const FString& Entry : Entries)
		{
			EnumNamesToCheck.Add(FName(*Entry));
		}
	}
}

void UK2Node_CallFunction::DetermineWantsEnumToExecExpansion(const UFunction* Function)
{
	TArray<FName> Names;
	GetExpandEnumPinNames(Function, Names);
	bWantsEnumToExecExpansion = Names.ContainsByPredicate([Function](FName Name) { return CanExpandAsExecs(Function->FindPropertyByName(Name)); });
}

void UK2Node_CallFunction::CreateExecPinsForFunctionCall(const UFunction* Function)
{
	if (IsNodePure())
	{
		return;
	}
	bool bCreateSingleExecInputPin = true;
	bool bCreateThenPin = true;
	TArray<FName> Names;
	if (bWantsEnumToExecExpansion)
	{
		GetExpandEnumPinNames(Function, Names);
	}
	for (const FName& Name : Names)
	{
		const FProperty* Param = Function->FindPropertyByName(Name);
		if (!CanExpandAsExecs(Param))
		{
			continue;
		}
		const bool bIsFunctionInput = !Param->HasAnyPropertyFlags(CPF_ReturnParm) && (!Param->HasAnyPropertyFlags(CPF_OutParm) || Param->HasAnyPropertyFlags(CPF_ReferenceParm));
		const EEdGraphPinDirection Direction = bIsFunctionInput ? EGPD_Input : EGPD_Output;
		if (const UEnum* Enum = ExpandedEnumOf(Param))
		{
			// One pin per enumerator but the last (its _MAX), skipping the hidden ones and the spacers; with several
			// expanded outputs a pin says which parameter it stands for.
			for (int32 Index = 0; Index < Enum->NumEnums() - 1; ++Index)
			{
				if (Enum->HasMetaData(TEXT("Hidden"), Index) || Enum->HasMetaData(TEXT("Spacer"), Index))
				{
					continue;
				}
				const FString Value = Enum->GetNameStringByIndex(Index);
				UEdGraphPin* Pin = CreatePin(Direction, UEdGraphSchema_K2::PC_Exec, FName(*Value));
				if (!bIsFunctionInput && Names.Num() > 1)
				{
					Pin->PinFriendlyName = FText::AsCultureInvariant(FString::Printf(TEXT("(%s) %s"), *Param->GetDisplayNameText().ToString(), *Value));
				}
				Pin->PinToolTip = Enum->GetMetaData(TEXT("ToolTip"), Index);
			}
		}
		else
		{
			// True first, as a Branch has it.
			CreatePin(Direction, UEdGraphSchema_K2::PC_Exec, TEXT("True"));
			CreatePin(Direction, UEdGraphSchema_K2::PC_Exec, TEXT("False"));
		}
		(bIsFunctionInput ? bCreateSingleExecInputPin : bCreateThenPin) = false;
	}
	if (bCreateSingleExecInputPin)
	{
		CreatePin(EGPD_Input, UEdGraphSchema_K2::PC_Exec, UEdGraphSchema_K2::PN_Execute);
	}
	if (bCreateThenPin)
	{
		UEdGraphPin* Then = CreatePin(EGPD_Output, UEdGraphSchema_K2::PC_Exec, UEdGraphSchema_K2::PN_Then);
		if (Function->HasMetaData(FBlueprintMetadata::MD_Latent))
		{
			Then->PinFriendlyName = FText::FromName(UEdGraphSchema_K2::PN_Completed);
		}
	}
}

UFunction* UK2Node_CallFunction::GetTargetFunction() const
{
	return FunctionReference.ResolveFunction(GetBlueprintClassFromNode());
}

void UK2Node_CallFunction::SetFromFunction(const UFunction* Function)
{
	bDefaultsToPureFunc = Function->HasAnyFunctionFlags(FUNC_BlueprintPure);
	FunctionReference.SetFromField<UFunction>(Function, GetBlueprintClassFromNode());
}

bool UK2Node_CallFunction::IsNodePure() const
{
	return !AreExecPinsVisible();
}

bool UK2Node_CallFunction::AreExecPinsVisible() const
{
	return NodePurityOverride == ENodePurityOverride::Impure || (!bDefaultsToPureFunc && NodePurityOverride != ENodePurityOverride::Pure);
}

bool UK2Node_CallFunction::FunctionHasOutputs() const
{
	const UFunction* Function = GetTargetFunction();
	if (!Function)
	{
		return false;
	}
	for (TFieldIterator<FProperty> It(Function); It && It->HasAnyPropertyFlags(CPF_Parm); ++It)
	{
		if (It->HasAnyPropertyFlags(CPF_ReturnParm | CPF_OutParm))
		{
			return true;
		}
	}
	return false;
}

void UK2Node_CallFunction::PostReconstructNode()
{
	Super::PostReconstructNode();
	UpdateCustomStructurePins();
	if (NodePurityOverride == ENodePurityOverride::Pure && !FunctionHasOutputs())
	{
		NodePurityOverride = ENodePurityOverride::Unset;
	}
}

bool UK2Node_CallFunction::CanFunctionSupportMultipleTargets(const UFunction* Function)
{
	return Function && !Function->GetReturnProperty() && !Function->HasAnyFunctionFlags(FUNC_BlueprintPure) && !Function->HasMetaData(FBlueprintMetadata::MD_Latent);
}

bool UK2Node_CallFunction::AllowMultipleSelfs(bool bInputAsArray) const
{
	const UFunction* Function = GetTargetFunction();
	return Function ? CanFunctionSupportMultipleTargets(Function) : Super::AllowMultipleSelfs(bInputAsArray);
}

void UK2Node_CallFunction::AllocateDefaultPins()
{
	const UFunction* Function = GetTargetFunction();
	if (!Function)
	{
		return;
	}
	bDefaultsToPureFunc = Function->HasAnyFunctionFlags(FUNC_BlueprintPure);
	DetermineWantsEnumToExecExpansion(Function);
	CreateExecPinsForFunctionCall(Function);

	// The target: the owner's default object, hidden, for a static function; the object called on otherwise.
	UClass* Owner = Function->GetOwnerClass();
	const UClass* SelfScope = GetBlueprintClassFromNode();
	UEdGraphPin* SelfPin = CreateSelfPin(Function);
	SelfPin->PinFriendlyName = FText::FromString(TEXT("Target"));
	const bool bCompatibleWithSelf = SelfScope && Owner && SelfScope->IsChildOf(Owner);
	if (Function->HasAnyFunctionFlags(FUNC_Static))
	{
		SelfPin->bHidden = true;
		SelfPin->DefaultObject = Owner && !bCompatibleWithSelf ? Owner->GetDefaultObject() : nullptr;
	}
	else if (Function->GetBoolMetaData(TEXT("HideSelfPin")))
	{
		SelfPin->bHidden = true;
		SelfPin->bNotConnectable = true;
	}
	else
	{
		// A pure call of the Blueprint's own kind that changes nothing reads compact: its target is self, unshown.
		SelfPin->bHidden = bCompatibleWithSelf && IsNodePure() && !Function->HasAnyFunctionFlags(FUNC_Const);
	}

	const UEdGraphSchema_K2* Schema = GetDefault<UEdGraphSchema_K2>();
	TSet<FName> InternalPins;
	const TSet<FName> PinsToHide = UE::BlueprintGraph::GetHiddenParameterPins(GetGraph(), Function, &InternalPins);
	const FString& AdvancedPins = Function->GetMetaData(TEXT("AdvancedDisplay"));
	// "AdvancedDisplay" lists parameter names, or gives how many parameters come before the advanced ones (inputs and
	// outputs alike; the return value stays shown).
	const int32 FirstAdvancedParam = !AdvancedPins.IsEmpty() && AdvancedPins.IsNumeric() ? FCString::Atoi(*AdvancedPins) : INDEX_NONE;
	int32 ParamIndex = -1;
	for (TFieldIterator<FProperty> It(Function); It; ++It)
	{
		++ParamIndex;
		FEdGraphPinType PinType;
		if (!It->HasAnyPropertyFlags(CPF_Parm) || !Schema->ConvertPropertyToPinType(*It, PinType))
		{
			continue;
		}
		// The return value is an output even when the function hands back a const reference (a list it keeps).
		const bool bOutput = It->HasAnyPropertyFlags(CPF_ReturnParm) || (It->HasAnyPropertyFlags(CPF_OutParm) && !It->HasAnyPropertyFlags(CPF_ReferenceParm));
		UEdGraphPin* Pin = CreatePin(bOutput ? EGPD_Output : EGPD_Input, PinType, It->GetFName());
		Pin->PinToolTip = It->GetMetaData(TEXT("ToolTip"));
		UE::BlueprintGraph::ApplyParameterPinRules(Pin, Function, *It);
		// A parameter's own display name (UPARAM(DisplayName=...)) labels its pin.
		if (const FString& DisplayName = It->GetMetaData(FBlueprintMetadata::MD_DisplayName); !DisplayName.IsEmpty())
		{
			Pin->PinFriendlyName = FText::AsCultureInvariant(DisplayName);
		}
		// What the compiler fills in is hidden; a parameter for the engine's own use takes no wire either.
		Pin->bHidden = PinsToHide.Contains(Pin->PinName);
		Pin->bNotConnectable = Pin->bHidden && InternalPins.Contains(Pin->PinName);
		Pin->bAdvancedView = FirstAdvancedParam != INDEX_NONE ? (!It->HasAnyPropertyFlags(CPF_ReturnParm) && ParamIndex >= FirstAdvancedParam)
																	  : NameListContains(AdvancedPins, It->GetName());
	}
	SetExpandedEnumDefaults(Function);
	UpdateCustomStructurePins();
	// A node made again keeps the user's choice to show its advanced pins.
	if (AdvancedPinDisplay == ENodeAdvancedPins::NoPins && Pins.ContainsByPredicate([](const UEdGraphPin* Pin) { return Pin->bAdvancedView; }))
	{
		AdvancedPinDisplay = ENodeAdvancedPins::Hidden;
	}
}

void UK2Node_CallFunction::SetExpandedEnumDefaults(const UFunction* Function)
{
	// The hidden parameter an expansion sets holds a valid enumerator, so that it never reads as an invalid value.
	if (!bWantsEnumToExecExpansion)
	{
		return;
	}
	TArray<FName> Names;
	GetExpandEnumPinNames(Function, Names);
	for (const FName& Name : Names)
	{
		UEdGraphPin* const* Pin = Pins.FindByPredicate([Name](const UEdGraphPin* Candidate) {
			return Candidate->PinName == Name && Candidate->PinType.PinCategory == UEdGraphSchema_K2::PC_Byte && Cast<UEnum>(Candidate->PinType.PinSubCategoryObject.Get());
		});
		if (Pin)
		{
			(*Pin)->DefaultValue = Cast<UEnum>((*Pin)->PinType.PinSubCategoryObject.Get())->GetNameStringByIndex(0);
		}
	}
}

void UK2Node_CallFunction::PostPasteNode()
{
	Super::PostPasteNode();
	const UFunction* Function = GetTargetFunction();
	if (!Function)
	{
		return;
	}
	// Text copied from a Blueprint of another kind may show a pin this one hides (a world context that "self" gives
	// here): such a pin loses its links and its value. A split pin is hidden behind its parts. The pins shown are
	// left to the node's making again, which follows.
	const TSet<FName> PinsToHide = UE::BlueprintGraph::GetHiddenParameterPins(GetGraph(), Function);
	const UEdGraphSchema_K2* Schema = GetDefault<UEdGraphSchema_K2>();
	for (UEdGraphPin* Pin : Pins)
	{
		if ((!Pin->SubPins.IsEmpty() || PinsToHide.Contains(Pin->PinName)) && !Pin->bHidden)
		{
			Pin->BreakAllPinLinks();
			Schema->SetPinAutogeneratedDefaultValueBasedOnType(Pin);
			Pin->bHidden = true;
		}
	}
}

UEdGraphPin* UK2Node_CallFunction::CreateSelfPin(const UFunction* Function)
{
	// The class that first declares the function types the target, so that an override takes the same objects; a
	// function the Blueprint itself declares is called on "self".
	const UFunction* FirstDeclared = Function;
	while (FirstDeclared->GetSuperFunction())
	{
		FirstDeclared = FirstDeclared->GetSuperFunction();
	}
	UClass* FunctionClass = FirstDeclared->GetOwnerClass();
	if (const UBlueprint* Generator = FunctionClass ? Cast<UBlueprint>(FunctionClass->ClassGeneratedBy.Get()) : nullptr; Generator && Generator->GeneratedClass)
	{
		FunctionClass = Generator->GeneratedClass;
	}
	const UBlueprint* Blueprint = GetBlueprint();
	if (Blueprint && FunctionClass && FunctionClass == Blueprint->GeneratedClass)
	{
		return CreatePin(EGPD_Input, UEdGraphSchema_K2::PC_Object, UEdGraphSchema_K2::PSC_Self, UEdGraphSchema_K2::PN_Self);
	}
	if (FunctionClass && FunctionClass->IsChildOf(UInterface::StaticClass()))
	{
		return CreatePin(EGPD_Input, UEdGraphSchema_K2::PC_Interface, FunctionClass, UEdGraphSchema_K2::PN_Self);
	}
	return CreatePin(EGPD_Input, UEdGraphSchema_K2::PC_Object, FunctionClass, UEdGraphSchema_K2::PN_Self);
}

FText UK2Node_CallFunction::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	const UFunction* Function = GetTargetFunction();
	const FString Name = Function ? Function->GetDisplayNameText().ToString() : FName::NameToDisplayString(GetFunctionName().ToString(), false);
	if (TitleType == ENodeTitleType::FullTitle && Function && !Function->HasAnyFunctionFlags(FUNC_Static) && !FunctionReference.IsSelfContext())
	{
		const UClass* Owner = Function->GetOwnerClass();
		return FText::FromString(FString::Printf(TEXT("%s\nTarget is %s"), *Name, *FName::NameToDisplayString(Owner->GetName(), false)));
	}
	return FText::FromString(Name);
}

FText UK2Node_CallFunction::GetTooltipText() const
{
	const UFunction* Function = GetTargetFunction();
	return Function ? Function->GetToolTipText() : FText::GetEmpty();
}

void UK2Node_CallFunction::NotifyPinConnectionListChanged(UEdGraphPin* Pin)
{
	Super::NotifyPinConnectionListChanged(Pin);
	UpdateCustomStructurePins(Pin);
	const UFunction* Function = GetTargetFunction();
	const FString* Determining = Function ? Function->FindMetaData(TEXT("DeterminesOutputType")) : nullptr;
	if (!Determining || !Pin || Pin->Direction != EGPD_Input || Pin->PinName != FName(**Determining))
	{
		return;
	}
	// The output ("DynamicOutputParam", else the return value) refers to the class of what is wired in, or the
	// function's own type when nothing is.
	const FString& DynamicOutput = Function->GetMetaData(TEXT("DynamicOutputParam"));
	UEdGraphPin* Output = FindPin(DynamicOutput.IsEmpty() ? UEdGraphSchema_K2::PN_ReturnValue : FName(*DynamicOutput), EGPD_Output);
	const FProperty* OutputProperty = Output ? Function->FindPropertyByName(Output->PinName) : nullptr;
	FEdGraphPinType FunctionType;
	if (!OutputProperty || !GetDefault<UEdGraphSchema_K2>()->ConvertPropertyToPinType(OutputProperty, FunctionType))
	{
		return;
	}
	UObject* Class = FunctionType.PinSubCategoryObject.Get();
	if (!Pin->LinkedTo.IsEmpty())
	{
		const FEdGraphPinType& Linked = Pin->LinkedTo[0]->PinType;
		Class = Linked.PinSubCategory == UEdGraphSchema_K2::PSC_Self ? static_cast<UObject*>(GetBlueprintClassFromNode()) : Linked.PinSubCategoryObject.Get();
	}
	if (Output->PinType.PinSubCategoryObject.Get() != Class)
	{
		Modify();
		Output->PinType.PinSubCategoryObject = Class;
	}
}

bool UK2Node_CallFunction::IsStructureWildcardProperty(const UFunction* InFunction, const FName PropertyName)
{
	if (!InFunction || PropertyName.IsNone())
	{
		return false;
	}
	TArray<FString> Names;
	InFunction->GetMetaData(FBlueprintMetadata::MD_CustomStructureParam).ParseIntoArray(Names, TEXT(","));
	return Names.Contains(PropertyName.ToString());
}

void UK2Node_CallFunction::UpdateCustomStructurePins(UEdGraphPin* SinglePin)
{
	const UFunction* Function = GetTargetFunction();
	for (UEdGraphPin* Pin : SinglePin ? TArray<UEdGraphPin*>{SinglePin} : Pins)
	{
		if (!IsStructureWildcardProperty(Function, Pin->PinName))
		{
			continue;
		}
		if (!Pin->LinkedTo.IsEmpty())
		{
			Pin->PinType = Pin->LinkedTo[0]->PinType;
			continue;
		}
		// Unwired: a wildcard again, as referenced and const as the parameter is declared.
		FEdGraphPinType Wildcard;
		Wildcard.PinCategory = UEdGraphSchema_K2::PC_Wildcard;
		Wildcard.bIsReference = Pin->PinType.bIsReference;
		Wildcard.bIsConst = Pin->PinType.bIsConst;
		Pin->PinType = Wildcard;
	}
}

FText UK2Node_CallFunction::GetMenuCategory() const
{
	const UFunction* Function = GetTargetFunction();
	return Function ? FText::FromString(Function->GetMetaData(FBlueprintMetadata::MD_FunctionCategory)) : FText::GetEmpty();
}
