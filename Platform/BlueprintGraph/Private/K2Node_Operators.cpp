#include "BlueprintActionDatabaseRegistrar.h"
#include "BlueprintNodeSpawner.h"
#include "EdGraphSchema_K2.h"
#include "K2Node_CommutativeAssociativeBinaryOperator.h"
#include "K2Node_PromotableOperator.h"
#include "Kismet2/BlueprintEditorUtils.h"
#include "UObject/IntrinsicReflection.h"
#include "UObject/UnrealType.h"

using UE::CoreUObject::AddNativeProperty;

IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_CommutativeAssociativeBinaryOperator, UK2Node_CallFunction, {
	AddNativeProperty(Class, TEXT("NumAdditionalInputs"), &UK2Node_CommutativeAssociativeBinaryOperator::NumAdditionalInputs);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_PromotableOperator, UK2Node_CommutativeAssociativeBinaryOperator, {
	AddNativeProperty(Class, TEXT("OperationName"), &UK2Node_PromotableOperator::OperationName);
})

namespace
{
	bool IsOperandPin(const UEdGraphPin* Pin)
	{
		return Pin->PinName != UEdGraphSchema_K2::PN_Self && Pin->PinType.PinCategory != UEdGraphSchema_K2::PC_Exec;
	}
}

FName UK2Node_CommutativeAssociativeBinaryOperator::GetNameForAdditionalPin(int32 PinIndex)
{
	check(PinIndex < GetMaxInputPinsNum());
	return FName(*FString::Chr(static_cast<TCHAR>(TCHAR('A') + PinIndex)));
}

UEdGraphPin* UK2Node_CommutativeAssociativeBinaryOperator::FindFirstInputPin() const
{
	for (UEdGraphPin* Pin : Pins)
	{
		if (Pin->Direction == EGPD_Input && IsOperandPin(Pin))
		{
			return Pin;
		}
	}
	return nullptr;
}

FEdGraphPinType UK2Node_CommutativeAssociativeBinaryOperator::GetType() const
{
	const UEdGraphPin* First = FindFirstInputPin();
	return First ? First->PinType : FEdGraphPinType();
}

bool UK2Node_CommutativeAssociativeBinaryOperator::CanAddPin() const
{
	return NumAdditionalInputs + BinaryOperatorInputsNum < GetMaxInputPinsNum();
}

void UK2Node_CommutativeAssociativeBinaryOperator::AddInputPinInner(int32 AdditionalPinIndex)
{
	// The first input's type, without its constness, and no default: the editor writes none for an added input.
	FEdGraphPinType InputType = GetType();
	InputType.bIsConst = false;
	CreatePin(EGPD_Input, InputType, GetNameForAdditionalPin(AdditionalPinIndex + BinaryOperatorInputsNum));
}

void UK2Node_CommutativeAssociativeBinaryOperator::AddInputPin()
{
	if (!CanAddPin())
	{
		return;
	}
	Modify();
	AddInputPinInner(NumAdditionalInputs);
	++NumAdditionalInputs;
}

void UK2Node_CommutativeAssociativeBinaryOperator::RemoveInputPin(UEdGraphPin* Pin)
{
	if (!Pin || !Pins.Contains(Pin) || Pin->Direction != EGPD_Input || NumAdditionalInputs == 0)
	{
		return;
	}
	const FString Name = Pin->PinName.ToString();
	if (Name.Len() != 1 || Name[0] < TCHAR('A') + BinaryOperatorInputsNum)
	{
		return;
	}
	Modify();
	Pin->BreakAllPinLinks();
	Pins.Remove(Pin);
	Pin->MarkAsGarbage();
	--NumAdditionalInputs;
	// The inputs after it move up a letter.
	int32 Index = BinaryOperatorInputsNum;
	for (UEdGraphPin* Remaining : Pins)
	{
		const FString RemainingName = Remaining->PinName.ToString();
		if (Remaining->Direction == EGPD_Input && RemainingName.Len() == 1 && RemainingName[0] >= TCHAR('A') + BinaryOperatorInputsNum)
		{
			Remaining->PinName = GetNameForAdditionalPin(Index++);
		}
	}
}

void UK2Node_CommutativeAssociativeBinaryOperator::AllocateDefaultPins()
{
	Super::AllocateDefaultPins();
	for (int32 Index = 0; Index < NumAdditionalInputs; ++Index)
	{
		AddInputPinInner(Index);
	}
}

void UK2Node_CommutativeAssociativeBinaryOperator::ReallocatePinsDuringReconstruction(TArray<UEdGraphPin*>& OldPins)
{
	AllocateDefaultPins();
}

namespace
{
	/** An operation of the editor's type promotion: its name, the menu's name and search words for it, the function its entry places. */
	struct FPromotableOperation
	{
		const TCHAR* Name;
		const TCHAR* MenuName;
		const TCHAR* Keywords;
		const TCHAR* MenuFunction;
		bool bComparison;
	};

	/** In the editor's order; the menu names and words are the editor's. */
	const FPromotableOperation PromotableOperations[] = {
		{TEXT("Add"), TEXT("Add"), TEXT("+ add plus"), TEXT("Add_DoubleDouble"), false},
		{TEXT("Multiply"), TEXT("Multiply"), TEXT("* multiply"), TEXT("Multiply_DoubleDouble"), false},
		{TEXT("Subtract"), TEXT("Subtract"), TEXT("- subtract minus"), TEXT("Subtract_DoubleDouble"), false},
		{TEXT("Divide"), TEXT("Divide"), TEXT("/ divide division"), TEXT("Divide_DoubleDouble"), false},
		{TEXT("Greater"), TEXT("Greater ( > )"), TEXT("> greater"), TEXT("Greater_DoubleDouble"), true},
		{TEXT("GreaterEqual"), TEXT("Greater Equal ( >= )"), TEXT(">= greater"), TEXT("GreaterEqual_DoubleDouble"), true},
		{TEXT("Less"), TEXT("Less ( < )"), TEXT("< less"), TEXT("Less_DoubleDouble"), true},
		{TEXT("LessEqual"), TEXT("Less Equal ( <= )"), TEXT("<= less"), TEXT("LessEqual_DoubleDouble"), true},
		{TEXT("NotEqual"), TEXT("Not Equal ( != )"), TEXT("!= not equal"), TEXT("NotEqual_DoubleDouble"), true},
		{TEXT("EqualEqual"), TEXT("Equal ( == )"), TEXT("== equal"), TEXT("EqualEqual_DoubleDouble"), true},
	};

	/** The operation a function performs: its name's part before the first "_", when that is an operation; "NO_OP" otherwise. */
	FName PromotableOperationOf(const UFunction* Function)
	{
		FString Operation = Function->GetName();
		int32 Underscore = INDEX_NONE;
		if (Operation.FindChar(TEXT('_'), Underscore))
		{
			Operation.LeftInline(Underscore);
		}
		for (const FPromotableOperation& Each : PromotableOperations)
		{
			if (Operation.Equals(Each.Name, ESearchCase::CaseSensitive))
			{
				return FName(Each.Name);
			}
		}
		return FName(TEXT("NO_OP"));
	}

	bool IsComparisonOperation(FName Operation)
	{
		for (const FPromotableOperation& Each : PromotableOperations)
		{
			if (Each.bComparison && Operation == FName(Each.Name))
			{
				return true;
			}
		}
		return false;
	}

	/** The type of the function's tolerance, its third parameter; false when it takes none. */
	bool FindTolerancePinType(const UFunction* Function, FEdGraphPinType& OutType)
	{
		int32 ParamIndex = 0;
		for (TFieldIterator<FProperty> It(Function); It && It->HasAnyPropertyFlags(CPF_Parm); ++It)
		{
			if (!It->HasAnyPropertyFlags(CPF_ReturnParm) && ParamIndex++ == 2)
			{
				return GetDefault<UEdGraphSchema_K2>()->ConvertPropertyToPinType(*It, OutType);
			}
		}
		return false;
	}
}

bool UK2Node_PromotableOperator::IsComparisonOperator() const
{
	const UFunction* Function = GetTargetFunction();
	return Function && IsComparisonOperation(PromotableOperationOf(Function));
}

bool UK2Node_PromotableOperator::CanAddPin() const
{
	return Super::CanAddPin() && !IsComparisonOperator();
}

namespace
{
	/** The categories each category promotes to, as the editor's type promotion has them. */
	bool PromotesTo(FName From, FName To)
	{
		using K2 = UEdGraphSchema_K2;
		if (From == K2::PC_Int)
		{
			return To == K2::PC_Real || To == K2::PC_Int64;
		}
		if (From == K2::PC_Byte)
		{
			return To == K2::PC_Real || To == K2::PC_Int || To == K2::PC_Int64;
		}
		if (From == K2::PC_Real)
		{
			return To == K2::PC_Int64;
		}
		if (From == K2::PC_Wildcard)
		{
			return To == K2::PC_Int || To == K2::PC_Int64 || To == K2::PC_Real || To == K2::PC_Byte || To == K2::PC_Boolean;
		}
		return false;
	}

	/** Whether B is a higher type than A: A promotes to it, A has no type, or B is a structure and A is not. */
	bool IsHigherType(const FEdGraphPinType& A, const FEdGraphPinType& B)
	{
		if (A == B || PromotesTo(B.PinCategory, A.PinCategory))
		{
			return false;
		}
		if (PromotesTo(A.PinCategory, B.PinCategory))
		{
			return true;
		}
		if (A.PinCategory.IsNone() || B.PinCategory.IsNone())
		{
			return !B.PinCategory.IsNone();
		}
		return A.PinCategory != UEdGraphSchema_K2::PC_Struct && B.PinCategory == UEdGraphSchema_K2::PC_Struct;
	}
}

void UK2Node_PromotableOperator::AddInputPin()
{
	if (!CanAddPin())
	{
		return;
	}
	Modify();
	FEdGraphPinType PromotedType;
	int32 NumInputs = 0;
	for (const UEdGraphPin* Pin : Pins)
	{
		if (Pin->Direction != EGPD_Input || Pin->ParentPin)
		{
			continue;
		}
		++NumInputs;
		PromotedType = IsHigherType(PromotedType, Pin->PinType) ? Pin->PinType : PromotedType;
		for (const UEdGraphPin* Linked : Pin->LinkedTo)
		{
			PromotedType = IsHigherType(PromotedType, Linked->PinType) ? Linked->PinType : PromotedType;
		}
	}
	CreatePin(EGPD_Input, PromotedType, GetNameForAdditionalPin(NumInputs));
	++NumAdditionalInputs;
	if (UBlueprint* Blueprint = GetBlueprint())
	{
		FBlueprintEditorUtils::MarkBlueprintAsStructurallyModified(Blueprint);
	}
}

void UK2Node_PromotableOperator::SetFromFunction(const UFunction* Function)
{
	if (Function)
	{
		OperationName = PromotableOperationOf(Function);
	}
	Super::SetFromFunction(Function);
}

bool UK2Node_PromotableOperator::UpdateOpName()
{
	// A function that does not resolve leaves the operation the node had (from its text, say).
	if (const UFunction* Function = GetTargetFunction())
	{
		OperationName = PromotableOperationOf(Function);
		return true;
	}
	return false;
}

bool UK2Node_PromotableOperator::HasAnyConnectionsOrDefaults() const
{
	if (IsComparisonOperation(OperationName))
	{
		return HasDeterminingComparisonTypes();
	}
	return Pins.ContainsByPredicate([](const UEdGraphPin* Pin) { return !Pin->LinkedTo.IsEmpty() || !Pin->DoesDefaultValueMatchAutogenerated(); });
}

bool UK2Node_PromotableOperator::HasDeterminingComparisonTypes() const
{
	// A comparison's result is a Boolean whatever its operands: only its inputs decide their type.
	return IsComparisonOperation(OperationName) && Pins.ContainsByPredicate([](const UEdGraphPin* Pin)
		{
			return Pin->Direction == EGPD_Input && (!Pin->LinkedTo.IsEmpty() || !Pin->DoesDefaultValueMatchAutogenerated());
		});
}

const FName UK2Node_PromotableOperator::TolerancePinName(TEXT("ErrorTolerance"));

namespace
{
	/** The operands and result take the promoted type; the target and a comparison's tolerance keep theirs. */
	bool IsPromotableOperandPin(const UEdGraphPin* Pin)
	{
		return IsOperandPin(Pin) && Pin->PinName != UK2Node_PromotableOperator::TolerancePinName;
	}

	/** The pins whose type follows the operands: all the promotable ones but a comparison's Boolean result. */
	bool IsTypeFollowingPin(const UEdGraphPin* Pin, bool bComparison)
	{
		return IsPromotableOperandPin(Pin) && !(Pin->Direction == EGPD_Output && bComparison);
	}
}

void UK2Node_PromotableOperator::AllocateDefaultPins()
{
	// The function's own pins, then the operands as wildcards: their type comes from their links. A comparison's
	// tolerance comes once the operands have a type, not from the function's parameters. The node calls a library
	// function, static: it has no target pin.
	Super::AllocateDefaultPins();
	for (const FName Unmade : {TolerancePinName, UEdGraphSchema_K2::PN_Self})
	{
		if (UEdGraphPin* Pin = FindPin(Unmade, EGPD_Input))
		{
			RemovePin(Pin);
		}
	}
	// The operator makes its pins itself, without the defaults a call's parameters get; a comparison's result is a
	// Boolean from the start.
	const bool bComparison = IsComparisonOperator();
	for (UEdGraphPin* Pin : Pins)
	{
		if (!IsPromotableOperandPin(Pin))
		{
			continue;
		}
		if (IsTypeFollowingPin(Pin, bComparison))
		{
			Pin->PinType.ResetToDefaults();
			Pin->PinType.PinCategory = UEdGraphSchema_K2::PC_Wildcard;
		}
		Pin->DefaultValue.Empty();
		Pin->AutogeneratedDefaultValue.Empty();
	}
	UpdateOpName();
}

void UK2Node_PromotableOperator::ReallocatePinsDuringReconstruction(TArray<UEdGraphPin*>& OldPins)
{
	Super::ReallocatePinsDuringReconstruction(OldPins);
	for (UEdGraphPin* Pin : Pins)
	{
		UEdGraphPin* const* Old = OldPins.FindByPredicate([Pin](const UEdGraphPin* OldPin) { return OldPin->PinName == Pin->PinName && OldPin->Direction == Pin->Direction; });
		if (Old && Pin->PinType.PinCategory == UEdGraphSchema_K2::PC_Wildcard && (*Old)->PinType.PinCategory != UEdGraphSchema_K2::PC_Wildcard)
		{
			Pin->PinType = (*Old)->PinType;
		}
	}
	// The tolerance the node had (or its text gave it) stays as it was, type and visibility, with its id and links.
	const UEdGraphPin* const* OldTolerance =
		OldPins.FindByPredicate([](const UEdGraphPin* OldPin) { return OldPin->PinName == TolerancePinName && OldPin->Direction == EGPD_Input; });
	if (OldTolerance && !FindPin(TolerancePinName, EGPD_Input))
	{
		UEdGraphPin* Tolerance = CreatePin(EGPD_Input, (*OldTolerance)->PinType, TolerancePinName);
		Tolerance->bHidden = (*OldTolerance)->bHidden;
		Tolerance->AutogeneratedDefaultValue = (*OldTolerance)->AutogeneratedDefaultValue;
	}
}

void UK2Node_PromotableOperator::UpdateTolerancePin()
{
	// The tolerance is the third parameter of the functions that take one (vector equality); others have none.
	const UFunction* Function = GetTargetFunction();
	FEdGraphPinType ParamType;
	const bool bTakesTolerance = Function && FindTolerancePinType(Function, ParamType);
	UEdGraphPin* Tolerance = FindPin(TolerancePinName, EGPD_Input);
	if (Tolerance && Tolerance->bHidden == !bTakesTolerance && (!bTakesTolerance || Tolerance->PinType == ParamType))
	{
		return;
	}
	Modify();
	if (!Tolerance)
	{
		Tolerance = CreatePin(EGPD_Input, FEdGraphPinType(), TolerancePinName);
	}
	// Without a tolerance parameter the pin keeps the type it has (none, when made here), hidden.
	Tolerance->bHidden = !bTakesTolerance;
	if (bTakesTolerance)
	{
		Tolerance->PinType = ParamType;
	}
}

void UK2Node_PromotableOperator::ResetNodeToWildcard()
{
	const UEdGraphSchema* Schema = GetSchema();
	for (UEdGraphPin* Pin : Pins)
	{
		if (!Pin->ParentPin)
		{
			Pin->PinType.ResetToDefaults();
			Pin->PinType.PinCategory = UEdGraphSchema_K2::PC_Wildcard;
			Schema->ResetPinToAutogeneratedDefaultValue(Pin);
		}
	}
	if (IsComparisonOperator())
	{
		if (UEdGraphPin* Result = FindPin(UEdGraphSchema_K2::PN_ReturnValue, EGPD_Output))
		{
			Result->PinType.PinCategory = UEdGraphSchema_K2::PC_Boolean;
		}
		if (UEdGraphPin* Tolerance = FindPin(TolerancePinName, EGPD_Input))
		{
			Tolerance->bHidden = true;
		}
	}
}

void UK2Node_PromotableOperator::PostPasteNode()
{
	Super::PostPasteNode();
	// Copied with nothing to decide its type, the node would otherwise keep the types its text wrote.
	if (!HasAnyConnectionsOrDefaults())
	{
		ResetNodeToWildcard();
	}
}

void UK2Node_PromotableOperator::PostReconstructNode()
{
	Super::PostReconstructNode();
	const bool bComparison = IsComparisonOperator();
	const bool bAnyTyped = Pins.ContainsByPredicate([bComparison](const UEdGraphPin* Pin)
		{
			return IsTypeFollowingPin(Pin, bComparison) && Pin->PinType.PinCategory != UEdGraphSchema_K2::PC_Wildcard;
		});
	if (!bAnyTyped && !HasAnyConnectionsOrDefaults())
	{
		// Made again as wildcards with nothing to decide their type, a comparison keeps a tolerance only when its
		// function takes one: hidden, of the parameter's type, with no value.
		UEdGraphPin* Tolerance = FindPin(TolerancePinName, EGPD_Input);
		const UFunction* Function = GetTargetFunction();
		FEdGraphPinType ParamType;
		if (Function && FindTolerancePinType(Function, ParamType))
		{
			Tolerance = Tolerance ? Tolerance : CreatePin(EGPD_Input, ParamType, TolerancePinName);
			Tolerance->PinType = ParamType;
			Tolerance->bHidden = true;
			Tolerance->AutogeneratedDefaultValue.Empty();
			Tolerance->DefaultValue.Empty();
		}
		else if (Tolerance)
		{
			RemovePin(Tolerance);
		}
		return;
	}
	// A typed link of an operand sets the type; without one the operands keep theirs.
	const bool bHasTypedLink = Pins.ContainsByPredicate([bComparison](const UEdGraphPin* Pin)
		{
			return IsTypeFollowingPin(Pin, bComparison)
				&& Pin->LinkedTo.ContainsByPredicate([](const UEdGraphPin* Linked) { return Linked->PinType.PinCategory != UEdGraphSchema_K2::PC_Wildcard; });
		});
	if (bHasTypedLink)
	{
		UpdateOperandTypes();
	}
}

void UK2Node_PromotableOperator::NotifyPinConnectionListChanged(UEdGraphPin* Pin)
{
	Super::NotifyPinConnectionListChanged(Pin);
	UpdateOperandTypes();
}

namespace
{
	/** The part of a typed operator function's name that names its operand type ("Int" in Add_IntInt). */
	FString PromotableOperandSuffix(const FEdGraphPinType& Type)
	{
		const FName Category = Type.PinCategory;
		if (Type.IsContainer())
		{
			return FString();
		}
		if (Category == UEdGraphSchema_K2::PC_Int) return TEXT("Int");
		if (Category == UEdGraphSchema_K2::PC_Int64) return TEXT("Int64");
		if (Category == UEdGraphSchema_K2::PC_Byte) return TEXT("Byte");
		if (Category == UEdGraphSchema_K2::PC_Real || Category == UEdGraphSchema_K2::PC_Float || Category == UEdGraphSchema_K2::PC_Double) return TEXT("Double");
		if (Category == UEdGraphSchema_K2::PC_Struct && Type.PinSubCategoryObject.Get())
		{
			return Type.PinSubCategoryObject->GetName();
		}
		return FString();
	}
}

void UK2Node_PromotableOperator::UpdateOperandTypes()
{
	const bool bComparison = IsComparisonOperator();
	const auto IsTypedOperand = [bComparison](const UEdGraphPin* Pin) { return IsTypeFollowingPin(Pin, bComparison); };
	const UEdGraphPin* Source = nullptr;
	for (const UEdGraphPin* Pin : Pins)
	{
		if (!IsTypedOperand(Pin))
		{
			continue;
		}
		for (const UEdGraphPin* Linked : Pin->LinkedTo)
		{
			if (!Source && Linked->PinType.PinCategory != UEdGraphSchema_K2::PC_Wildcard)
			{
				Source = Linked;
			}
		}
	}
	// Wired only to wildcards, the operands keep their type; with nothing wired they take any type again.
	const bool bAnyLink = Pins.ContainsByPredicate([&IsTypedOperand](const UEdGraphPin* Pin) { return IsTypedOperand(Pin) && !Pin->LinkedTo.IsEmpty(); });
	if (!Source && bAnyLink)
	{
		return;
	}
	FEdGraphPinType Type;
	Type.PinCategory = UEdGraphSchema_K2::PC_Wildcard;
	if (Source)
	{
		Type = Source->PinType;
		Type.bIsReference = false;
		Type.bIsConst = false;
	}
	for (UEdGraphPin* Pin : Pins)
	{
		if (IsTypedOperand(Pin) && Pin->PinType != Type)
		{
			Modify();
			Pin->PinType = Type;
		}
	}
	// The node calls the library's function for the operand type, where the library has one.
	const FString Suffix = PromotableOperandSuffix(Type);
	const UFunction* Current = GetTargetFunction();
	UClass* Library = Current ? Current->GetOwnerClass() : nullptr;
	const UFunction* Typed = Library && !Suffix.IsEmpty()
		? Library->FindFunctionByName(FName(*(GetOperationName().ToString() + TEXT("_") + Suffix + Suffix)))
		: nullptr;
	if (Typed && Typed != Current)
	{
		Modify();
		FunctionReference.SetExternalMember(Typed->GetFName(), Library);
	}
	if (bComparison && Type.PinCategory != UEdGraphSchema_K2::PC_Wildcard)
	{
		UpdateTolerancePin();
	}
}

FText UK2Node_PromotableOperator::GetMenuCategory() const
{
	return FText::FromString(TEXT("Utilities|Operators"));
}

void UK2Node_PromotableOperator::GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const
{
	UClass* ActionKey = GetClass();
	UClass* MathLibrary = FindObject<UClass>(nullptr, TEXT("/Script/Engine.KismetMathLibrary"));
	if (!ActionRegistrar.IsOpenForRegistration(ActionKey) || !MathLibrary)
	{
		return;
	}
	// One entry per operation, standing for the typed functions of the library (Add_IntInt, Add_DoubleDouble, ...).
	for (const FPromotableOperation& Operation : PromotableOperations)
	{
		UFunction* Function = MathLibrary->FindFunctionByName(Operation.MenuFunction);
		if (!Function)
		{
			continue;
		}
		const TWeakObjectPtr<UFunction> WeakFunction(Function);
		UBlueprintNodeSpawner* Spawner = UBlueprintNodeSpawner::Create(ActionKey, nullptr,
			UBlueprintNodeSpawner::FCustomizeNodeDelegate::CreateLambda([WeakFunction](UEdGraphNode* NewNode, bool /*bIsTemplateNode*/)
			{
				if (const UFunction* Target = WeakFunction.Get())
				{
					static_cast<UK2Node_PromotableOperator*>(NewNode)->SetFromFunction(Target);
				}
			}));
		// The menu names the operation, its tooltip too; the node placed is titled, as any call, by the function it calls.
		FBlueprintActionUiSpec& MenuSignature = Spawner->DefaultMenuSignature;
		MenuSignature.MenuName = FText::FromString(Operation.MenuName);
		MenuSignature.Category = GetMenuCategory();
		MenuSignature.Tooltip = MenuSignature.MenuName;
		MenuSignature.Keywords = FText::FromString(Operation.Keywords);
		ActionRegistrar.AddBlueprintAction(ActionKey, Spawner);
	}
}
