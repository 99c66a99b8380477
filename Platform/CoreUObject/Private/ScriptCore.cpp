// Calling reflected functions: the frame a native thunk reads its parameters from, and ProcessEvent.

#include "CoreUObjectPrivate.h"
#include "UObject/IntrinsicReflection.h"
#include "UObject/Stack.h"

void UFunction::Invoke(UObject* Obj, FFrame& Stack, RESULT_DECL)
{
	check(Func);
	Func(Obj, Stack, RESULT_PARAM);
}

// Parms is used in place: the frame reads arguments from it and the return value is written back
// into it, so it must match the function's parameter layout.
void UObject::ProcessEvent(UFunction* Function, void* Parms)
{
	checkf(Function->GetNativeFunc(), TEXT("%s has no native code to call"), *Function->GetName());
	FFrame NewStack(this, Function, Parms);
	// MAX_uint16 marks a function without a return value, and the thunk then gets null; an offset
	// of 8 gives Parms + 8.
	uint8* ReturnValueAddress = Function->ReturnValueOffset != MAX_uint16 ? static_cast<uint8*>(Parms) + Function->ReturnValueOffset : nullptr;
	Function->Invoke(this, NewStack, ReturnValueAddress);
}

UFunction* UE::CoreUObject::AddNativeFunction(UClass* Class, const TCHAR* Name, FNativeFuncPtr Func, EFunctionFlags Flags)
{
	UFunction* Function = NewObject<UFunction>(Class, UFunction::StaticClass(), FName(Name), RF_Public | RF_Transient | RF_MarkAsNative);
	Function->FunctionFlags = Flags;
	// ProcessEvent checks for this pointer before it calls the function.
	Function->SetNativeFunc(Func);
	Class->AddChildField(Function);
	Class->AddFunctionToFunctionMap(Function, Function->GetFName());
	return Function;
}
