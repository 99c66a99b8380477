// UFUNCTIONs as the build's header tool reflects them: found by name in any letter case, parameters in
// declaration order, and called through ProcessEvent with a parameter block.

#include "ScriptTestObject.h"
#include "StringPrinters.h"
#include "UObject/Package.h"
#include "UObject/UnrealType.h"
#include <gtest/gtest.h>

namespace
{
	// A function's parameter block, constructed and destroyed as the engine's callers do.
	class FScriptParameterBlock
	{
	public:
		explicit FScriptParameterBlock(UFunction* InFunction) : Function(InFunction)
		{
			// ParmsSize covers the inputs and the return value. The memory is zeroed first and the
			// properties are then constructed in it, so an FString starts out valid and empty.
			Memory.SetNumZeroed(Function->ParmsSize);
			Function->InitializeStruct(Memory.GetData());
		}
		// Frees what the parameters own, the returned string included; the body runs before Memory
		// itself is released.
		~FScriptParameterBlock() { Function->DestroyStruct(Memory.GetData()); }

		// Finds the property's offset in the block and gives a reference into Memory, so writing
		// sets an argument and reading fetches a result. T has to be the property's C++ type; a
		// wrong name stops at the check.
		template <typename T>
		T& Value(const TCHAR* Name)
		{
			FProperty* Property = Function->FindPropertyByName(FName(Name));
			check(Property);
			return *Property->ContainerPtrToValuePtr<T>(Memory.GetData());
		}
		void* Get() { return Memory.GetData(); }

	private:
		UFunction* Function;
		TArray<uint8> Memory;
	};
}

TEST(ScriptFunctions, EachFunctionIsRegisteredWithItsParametersResultAndFlags)
{
	UClass* Class = UScriptTestObject::StaticClass();
	UFunction* Repeat = Class->FindFunctionByName(FName(TEXT("repeat")));
	ASSERT_NE(Repeat, nullptr) << "names compare ignoring case, as a page's lower-case call needs";
	EXPECT_EQ(Repeat->GetName(), TEXT("Repeat"));
	EXPECT_TRUE(Repeat->HasAllFunctionFlags(FUNC_Native | FUNC_Public | FUNC_Final));
	// The return value is counted too: three inputs and one result.
	EXPECT_EQ(Repeat->NumParms, 4);

	struct FExpected
	{
		const TCHAR* Name;
		FFieldClass* Class;
		bool bReturn;
	};
	const FExpected Expected[] = {
		{TEXT("Text"), FStrProperty::StaticClass(), false},
		{TEXT("bUpper"), FBoolProperty::StaticClass(), false},
		{TEXT("Count"), FIntProperty::StaticClass(), false},
		{TEXT("ReturnValue"), FStrProperty::StaticClass(), true},
	};
	int32 Index = 0;
	for (TFieldIterator<FProperty> It(Repeat); It; ++It, ++Index)
	{
		// Keeps a surplus property from reading past the table; the count after the loop catches a
		// missing one.
		ASSERT_LT(Index, static_cast<int32>(UE_ARRAY_COUNT(Expected)));
		SCOPED_TRACE(TCHAR_TO_UTF8(Expected[Index].Name));
		EXPECT_EQ(It->GetName(), Expected[Index].Name);
		EXPECT_EQ(It->GetClass(), Expected[Index].Class);
		EXPECT_TRUE(It->HasAnyPropertyFlags(CPF_Parm));
		EXPECT_EQ(It->HasAnyPropertyFlags(CPF_ReturnParm), Expected[Index].bReturn);
	}
	EXPECT_EQ(Index, 4);
	EXPECT_EQ(Repeat->GetReturnProperty(), Repeat->FindPropertyByName(TEXT("ReturnValue")));

	UFunction* Clear = Class->FindFunctionByName(TEXT("CLEAR"));
	ASSERT_NE(Clear, nullptr);
	EXPECT_EQ(Clear->NumParms, 0);
	// A function that returns nothing has no return property.
	EXPECT_EQ(Clear->GetReturnProperty(), nullptr);

	UFunction* Count = Class->FindFunctionByName(TEXT("countremembered"));
	ASSERT_NE(Count, nullptr);
	EXPECT_TRUE(Count->HasAnyFunctionFlags(FUNC_BlueprintCallable));
	EXPECT_EQ(Count->GetMetaData(TEXT("ToolTip")), TEXT("How many texts were remembered"));
	EXPECT_EQ(Count->GetMetaData(TEXT("Category")), TEXT("Test"));
	EXPECT_EQ(Class->FindFunctionByName(TEXT("Remembered")), nullptr) << "a plain member is no function";
}

TEST(ScriptFunctions, ProcessEventPassesEveryParameterKindAndReturnsEveryResultKind)
{
	UScriptTestObject* Object = NewObject<UScriptTestObject>(GetTransientPackage());

	UFunction* Repeat = Object->FindFunction(TEXT("repeat"));
	ASSERT_NE(Repeat, nullptr);
	{
		// The inner scope destroys the block, and its strings, before the next function is tried.
		FScriptParameterBlock Parms(Repeat);
		Parms.Value<FString>(TEXT("Text")) = TEXT("ab\u00e9");
		Parms.Value<bool>(TEXT("bUpper")) = true;
		Parms.Value<int32>(TEXT("Count")) = 3;
		Object->ProcessEvent(Repeat, Parms.Get());
		// Three copies of the upper-cased text; the accented letter changes case as well.
		EXPECT_EQ(Parms.Value<FString>(TEXT("ReturnValue")), TEXT("AB\u00c9AB\u00c9AB\u00c9"));
		EXPECT_EQ(Parms.Value<FString>(TEXT("Text")), TEXT("ab\u00e9")) << "inputs are left as they were";
	}

	UFunction* Remember = Object->FindFunction(TEXT("Remember"));
	ASSERT_NE(Remember, nullptr);
	// A new block for each call. The empty text is remembered like any other, which makes the
	// count 2 further down.
	for (const TCHAR* Text : {TEXT("first"), TEXT("")})
	{
		FScriptParameterBlock Parms(Remember);
		Parms.Value<FString>(TEXT("Text")) = Text;
		Object->ProcessEvent(Remember, Parms.Get());
	}
	EXPECT_EQ(Object->Remembered, TArray<FString>({TEXT("first"), TEXT("")}));

	UFunction* IsEven = Object->FindFunction(TEXT("IsEven"));
	ASSERT_NE(IsEven, nullptr);
	for (const int32 Value : {MIN_int32, -3, 0, 7, MAX_int32})
	{
		SCOPED_TRACE(Value);
		FScriptParameterBlock Parms(IsEven);
		Parms.Value<int32>(TEXT("Value")) = Value;
		Object->ProcessEvent(IsEven, Parms.Get());
		// In C++ -3 % 2 is -1, not 1, so comparing with 0 is right for negative values too;
		// MIN_int32 is even and MAX_int32 odd.
		EXPECT_EQ(Parms.Value<bool>(TEXT("ReturnValue")), Value % 2 == 0);
	}

	UFunction* Count = Object->FindFunction(TEXT("CountRemembered"));
	{
		FScriptParameterBlock Parms(Count);
		Object->ProcessEvent(Count, Parms.Get());
		EXPECT_EQ(Parms.Value<int32>(TEXT("ReturnValue")), 2);
	}
	// Clear takes no parameters and returns nothing, so it needs no block.
	Object->ProcessEvent(Object->FindFunction(TEXT("Clear")), nullptr);
	EXPECT_TRUE(Object->Remembered.IsEmpty());
}
