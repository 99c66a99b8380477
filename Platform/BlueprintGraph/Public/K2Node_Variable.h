#pragma once

#include "CoreMinimal.h"
#include "Engine/MemberReference.h"
#include "K2Node.h"
#include "UObject/IntrinsicReflection.h"

/** Whether a variable node was made for a member of another class, which it then reaches through its target pin. */
namespace ESelfContextInfo
{
	enum Type : int
	{
		Unspecified,
		NotSelfContext,
	};
}

DECLARE_INTRINSIC_ENUM(ESelfContextInfo::Type, BLUEPRINTGRAPH_API)

/** Base of the nodes that read or write a variable. */
class BLUEPRINTGRAPH_API UK2Node_Variable : public UK2Node
{
	DECLARE_CLASS_INTRINSIC(UK2Node_Variable, UK2Node, CLASS_Abstract | CLASS_Native, TEXT("/Script/BlueprintGraph"))

public:
	UK2Node_Variable() = default;

	FMemberReference VariableReference;
	TEnumAsByte<ESelfContextInfo::Type> SelfContextInfo = ESelfContextInfo::Unspecified;

	FName GetVarName() const { return VariableReference.GetMemberName(); }
	FString GetVarNameString() const { return GetVarName().ToString(); }
	/** The property the variable is: on the owning class, or on the Blueprint's class for a self member. */
	FProperty* GetPropertyForVariable() const;
	/** The variable's name as nodes show it ("Is Open" for the Boolean bIsOpen). */
	FString GetVarDisplayName() const;
	/** Points the node at Property of OwnerClass (by default its declaring class), through self when bSelfContext. */
	void SetFromProperty(const FProperty* Property, bool bSelfContext, UClass* OwnerClass);

protected:
	/** The variable's value pin (named after the variable, or InPinName), typed from its property; false, and no pin, without one. */
	bool CreatePinForVariable(EEdGraphPinDirection Direction, FName InPinName = NAME_None);
	/** The target pin: the object whose variable it is, hidden as "self" for the Blueprint's own variables. */
	void CreatePinForSelf();
	/**
	 * For a variable the class lacks: makes the value pin (named after the variable, or InPinName) with the type its
	 * old pin had, as pasted or saved, so no wire is lost; the compile reports the missing member. False, and no pin,
	 * without such an old pin.
	 */
	bool RecreatePinForVariable(EEdGraphPinDirection Direction, TArray<UEdGraphPin*>& OldPins, FName InPinName = NAME_None);
};
