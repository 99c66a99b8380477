#pragma once

#include "CoreMinimal.h"
#include "EdGraph/EdGraphSchema.h"

class UK2Node;

/**
 * The schema of Blueprint graphs: pin categories and well-known names. (Connection rules, default
 * values and type text are the graph tools' part of the schema.)
 */
class BLUEPRINTGRAPH_API UEdGraphSchema_K2 : public UEdGraphSchema
{
	DECLARE_CLASS_INTRINSIC(UEdGraphSchema_K2, UEdGraphSchema, CLASS_Native, TEXT("/Script/BlueprintGraph"))

public:
	UEdGraphSchema_K2() = default;

	// Pin categories.
	static const FName PC_Exec;
	static const FName PC_Boolean;
	static const FName PC_Byte;
	static const FName PC_Class;
	static const FName PC_SoftClass;
	static const FName PC_Int;
	static const FName PC_Int64;
	static const FName PC_Float;
	static const FName PC_Double;
	static const FName PC_Real;
	static const FName PC_Name;
	static const FName PC_Delegate;
	static const FName PC_MCDelegate;
	static const FName PC_Object;
	static const FName PC_Interface;
	static const FName PC_SoftObject;
	static const FName PC_String;
	static const FName PC_Text;
	static const FName PC_Struct;
	static const FName PC_Wildcard;
	static const FName PC_FieldPath;
	static const FName PC_Enum;

	// Pin sub-categories.
	static const FName PSC_Self;
	static const FName PSC_Index;
	static const FName PSC_Bitmask;

	// Pin names.
	static const FName PN_Execute;
	static const FName PN_Then;
	static const FName PN_Completed;
	static const FName PN_DelegateEntry;
	static const FName PN_EntryPoint;
	static const FName PN_Self;
	static const FName PN_Else;
	static const FName PN_Loop;
	static const FName PN_Exit;
	static const FName PN_ReturnValue;
	static const FName PN_ObjectToCast;
	static const FName PN_Condition;
	static const FName PN_Start;
	static const FName PN_Stop;
	static const FName PN_Index;
	static const FName PN_Item;
	static const FName PN_CastSucceeded;
	static const FName PN_CastFailed;

	// Graph and function names.
	static const FName FN_UserConstructionScript;
	static const FName FN_ExecuteUbergraphBase;
	static const FName GN_EventGraph;
	static const FName GN_AnimGraph;
	static const FName VR_DefaultCategory;

	/** The pin type that carries a property's value; false for properties no pin can carry. */
	bool ConvertPropertyToPinType(const FProperty* Property, FEdGraphPinType& TypeOut) const;
	/** Adds the entry node (and the result node) of a new function graph named after the graph. */
	void CreateFunctionGraphTerminators(UEdGraph& Graph, UClass* Class) const;
	/** Adds the entry ("Inputs") and exit ("Outputs") tunnels of a new macro graph. */
	void CreateMacroGraphTerminators(UEdGraph& Graph) const;
	bool IsExecPin(const UEdGraphPin& Pin) const { return Pin.PinType.PinCategory == PC_Exec; }
};
