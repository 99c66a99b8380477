#pragma once

#include "CoreMinimal.h"
#include "UObject/Class.h"
#include "UObject/Script.h"
#include "UObject/UnrealType.h"

/**
 * The frame of a call of a reflected function: the object, the function and its parameter block. A native
 * thunk takes its parameters from the frame in declaration order with StepCompiledIn.
 */
struct FFrame
{
	UFunction* Node;
	UObject* Object;
	uint8* Locals;
	/** The last parameter read, and its address in Locals. */
	FProperty* MostRecentProperty = nullptr;
	uint8* MostRecentPropertyAddress = nullptr;
	/** The next parameter a thunk will read. */
	FField* PropertyChainForCompiledIn;

	FFrame(UObject* InObject, UFunction* InNode, void* InLocals);

	/** Copies the next parameter's value into Result, which holds a value of that parameter's C++ type. */
	template <class TProperty>
	void StepCompiledIn(void* const Result)
	{
		TProperty* Property = CastFieldChecked<TProperty>(PropertyChainForCompiledIn);
		PropertyChainForCompiledIn = Property->Next;
		MostRecentProperty = Property;
		MostRecentPropertyAddress = Property->template ContainerPtrToValuePtr<uint8>(Locals);
		Property->CopyCompleteValue(Result, MostRecentPropertyAddress);
	}
};

inline FFrame::FFrame(UObject* InObject, UFunction* InNode, void* InLocals)
	: Node(InNode), Object(InObject), Locals(static_cast<uint8*>(InLocals)), PropertyChainForCompiledIn(InNode->ChildProperties)
{
}
