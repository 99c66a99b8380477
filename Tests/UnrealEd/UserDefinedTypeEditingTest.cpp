/*
 * Builds a structure and an enumeration through the editor utilities and compares what reflection
 * then reports with what was asked for. The fixture gives a test a package of its own to create
 * its type in. The structure test prints the members as one line of text before and after a full
 * compile, and the two texts must match. It also compares the size with that of a second structure
 * compiled from the same descriptions. The enumeration test pairs internal names with display
 * names.
 */
#include "EdGraphSchema_K2.h"
#include "EditorModules.h"
#include "Engine/UserDefinedEnum.h"
#include "Engine/UserDefinedStruct.h"
#include "Kismet2/EnumEditorUtils.h"
#include "Kismet2/StructureEditorUtils.h"
#include "StringPrinters.h"
#include "Templates/Casts.h"
#include "UObject/Package.h"
#include "UObject/UnrealType.h"
#include "UserDefinedStructure/UserDefinedStructEditorData.h"
#include <gtest/gtest.h>

// Structures and enumerations edited one member at a time, as the editor's utilities edit them.
namespace
{
	class UserDefinedTypeEditingTest : public testing::Test
	{
	protected:
		void SetUp() override
		{
			LoadEditorModules();
			// Counter is static and so outlives the fixture object: the first test gets
			// /Game/Types0, the next /Game/Types1. CreatePackage returns an existing package of
			// the same name, so a repeated name would mix the types of two tests.
			Package = CreatePackage(*FString::Printf(TEXT("/Game/Types%d"), Counter++));
		}

		static FEdGraphPinType PinType(FName Category)
		{
			return FEdGraphPinType(Category, NAME_None, nullptr, EPinContainerType::None, false, FEdGraphTerminalType());
		}

		/** Each member as "Name:PropertyClass=Default", in order. */
		static FString DescribeMembers(const UUserDefinedStruct* Struct)
		{
			FString Text;
			for (TFieldIterator<FProperty> It(Struct); It; ++It)
			{
				const FString* Default = Struct->DefaultValueTexts.Find(It->GetFName());
				Text += FString::Printf(TEXT("%s:%s=%s "), *It->GetName(), *It->GetClass()->GetName(), Default ? **Default : TEXT(""));
			}
			return Text;
		}

		UPackage* Package = nullptr;
		static inline int32 Counter = 0;
	};
}

TEST_F(UserDefinedTypeEditingTest, MemberByMemberEditsLeaveTheStructureAsAFullCompileMakesIt)
{
	UUserDefinedStruct* Struct = FStructureEditorUtils::CreateUserDefinedStruct(Package, TEXT("S_Members"), RF_Public | RF_Standalone);
	// AddVariable appends, so Last() is the member just added. A failed ASSERT_TRUE leaves just
	// this lambda, not the test.
	auto AddNamed = [Struct](FName Category, const TCHAR* Name) {
		ASSERT_TRUE(FStructureEditorUtils::AddVariable(Struct, PinType(Category)));
		EXPECT_TRUE(FStructureEditorUtils::RenameVariable(Struct, FStructureEditorUtils::GetVarDesc(Struct).Last().VarGuid, Name));
	};
	AddNamed(UEdGraphSchema_K2::PC_Int, TEXT("Count"));
	AddNamed(UEdGraphSchema_K2::PC_String, TEXT("Label"));
	AddNamed(UEdGraphSchema_K2::PC_Boolean, TEXT("bOpen"));
	// Index 0 is MemberVar_0, the member a new structure starts with, so Count is 1, Label 2 and
	// bOpen 3.
	const TArray<FStructVariableDescription>& Members = FStructureEditorUtils::GetVarDesc(Struct);
	EXPECT_TRUE(FStructureEditorUtils::ChangeVariableDefaultValue(Struct, Members[1].VarGuid, TEXT("7")));
	EXPECT_TRUE(FStructureEditorUtils::ChangeVariableDefaultValue(Struct, Members[2].VarGuid, TEXT("Hello")));
	// The default 7 has to follow the member to its new name, since the texts are looked up by
	// name.
	EXPECT_TRUE(FStructureEditorUtils::RenameVariable(Struct, Members[1].VarGuid, TEXT("Total")));
	EXPECT_FALSE(FStructureEditorUtils::RenameVariable(Struct, Members[3].VarGuid, TEXT("total"))) << "names are unique without regard to case";
	EXPECT_TRUE(FStructureEditorUtils::ChangeVariableDefaultValue(Struct, Members[2].VarGuid, TEXT("")));
	EXPECT_FALSE(FStructureEditorUtils::AddVariable(Struct, PinType(UEdGraphSchema_K2::PC_Exec)));

	const FString Edited = DescribeMembers(Struct);
	EXPECT_EQ(Edited, TEXT("MemberVar_0:BoolProperty= Total:IntProperty=7 Label:StrProperty= bOpen:BoolProperty= "));
	FStructureEditorUtils::CompileStructure(Struct);
	EXPECT_EQ(DescribeMembers(Struct), Edited);
	EXPECT_EQ(Struct->GetPropertiesSize(), [&] {
		UUserDefinedStruct* Fresh = FStructureEditorUtils::CreateUserDefinedStruct(Package, TEXT("S_Fresh"), RF_Public | RF_Standalone);
		// Replaces the starting member of Fresh too, so both structures have the same four
		// descriptions.
		FStructureEditorUtils::GetVarDesc(Fresh) = FStructureEditorUtils::GetVarDesc(Struct);
		FStructureEditorUtils::CompileStructure(Fresh);
		return Fresh->GetPropertiesSize();
	}());
}

TEST_F(UserDefinedTypeEditingTest, AddingEnumeratorsKeepsTheDisplayNamesGiven)
{
	UUserDefinedEnum* Enum = Cast<UUserDefinedEnum>(FEnumEditorUtils::CreateUserDefinedEnum(Package, TEXT("E_Mode"), RF_Public | RF_Standalone));
	ASSERT_NE(Enum, nullptr);
	const TCHAR* const Shown[] = {TEXT("Idle"), TEXT("Walk"), TEXT("Run")};
	// A new enumeration already has one enumerator, so index 0 is named without adding.
	for (int32 Index = 0; Index < static_cast<int32>(UE_ARRAY_COUNT(Shown)); ++Index)
	{
		if (Index > 0)
		{
			FEnumEditorUtils::AddNewEnumeratorForUserDefinedEnum(Enum);
		}
		EXPECT_TRUE(FEnumEditorUtils::SetEnumeratorDisplayName(Enum, Index, FText::FromString(Shown[Index])));
	}
	EXPECT_FALSE(FEnumEditorUtils::SetEnumeratorDisplayName(Enum, 2, FText::FromString(TEXT("walk")))) << "another enumerator shows it";
	FEnumEditorUtils::AddNewEnumeratorForUserDefinedEnum(Enum);
	TArray<FString> Names;
	// NumEnums also counts the closing _MAX entry, which is left out here.
	for (int32 Index = 0; Index < Enum->NumEnums() - 1; ++Index)
	{
		Names.Add(Enum->GetNameStringByIndex(Index) + TEXT("=") + Enum->GetDisplayNameTextByIndex(Index).ToString());
	}
	EXPECT_EQ(Names, (TArray<FString>{TEXT("NewEnumerator0=Idle"), TEXT("NewEnumerator1=Walk"), TEXT("NewEnumerator2=Run"), TEXT("NewEnumerator3=NewEnumerator3")}));
}
