#include "AssetTestUtils.h"
#include "EdGraphSchema_K2.h"
#include "Editor.h"
#include "EditorModules.h"
#include "GameFramework/Actor.h"
#include "K2Node_CustomEvent.h"
#include "Kismet2/BlueprintEditorUtils.h"
#include "Kismet2/Kismet2NameValidators.h"
#include "Kismet2/KismetEditorUtilities.h"
#include "ScopedTestProject.h"
#include "StringPrinters.h"
#include <gtest/gtest.h>

// The name check every new Blueprint member passes, as the engine's validator answers it.
namespace
{
	class KismetNameValidatorTest : public testing::Test
	{
	protected:
		void SetUp() override
		{
			LoadEditorModules();
			Blueprint = MakeTestBlueprint(*FString::Printf(TEXT("/Game/BP_Names%d"), Counter++), AActor::StaticClass());
			FBlueprintEditorUtils::AddMemberVariable(Blueprint, TEXT("Health"), MakeTestPinType(UEdGraphSchema_K2::PC_Int));
			UEdGraph* Function = FBlueprintEditorUtils::CreateNewGraph(Blueprint, TEXT("Heal"), UEdGraph::StaticClass(), UEdGraphSchema_K2::StaticClass());
			FBlueprintEditorUtils::AddFunctionGraph<UClass>(Blueprint, Function, true, nullptr);
			UK2Node_CustomEvent* Event = AddTestNode<UK2Node_CustomEvent>(FBlueprintEditorUtils::FindEventGraph(Blueprint), 0, 400);
			Event->CustomFunctionName = TEXT("Ping");
			FKismetEditorUtilities::CompileBlueprint(Blueprint);
		}

		FScopedTestProject Project;
		UBlueprint* Blueprint = nullptr;
		static inline int32 Counter = 0;
	};
}

TEST_F(KismetNameValidatorTest, AnswersAsTheEnginesValidator)
{
	const FString Longest = FString::ChrN(100, TEXT('a'));
	const struct
	{
		FString Name;
		EValidatorResult Expected;
		const char* Why;
	} Cases[] = {
		{TEXT("Stamina"), EValidatorResult::Ok, "a free name"},
		{TEXT(""), EValidatorResult::EmptyName, "no name"},
		{TEXT("None"), EValidatorResult::EmptyName, "the name of nothing"},
		{TEXT("health"), EValidatorResult::AlreadyInUse, "a variable's, in any letter case"},
		{TEXT("Heal"), EValidatorResult::AlreadyInUse, "a function's"},
		{TEXT("Ping"), EValidatorResult::AlreadyInUse, "a compiled custom event's"},
		{TEXT("EventGraph"), EValidatorResult::AlreadyInUse, "a graph's"},
		{TEXT("ReceiveBeginPlay"), EValidatorResult::AlreadyInUse, "an inherited function's"},
		{TEXT("Open/Door"), EValidatorResult::ContainsInvalidCharacters, "a character names may not hold"},
		{Longest, EValidatorResult::Ok, "the longest name a member may have"},
		{Longest + TEXT("a"), EValidatorResult::TooLong, "one character longer"},
		{FString::ChrN(NAME_SIZE, TEXT('a')), EValidatorResult::TooLong, "too long for a name at all"},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		EXPECT_EQ(FKismetNameValidator(Blueprint).IsValid(Case.Name), Case.Expected);
	}
}

TEST_F(KismetNameValidatorTest, AMemberMayKeepItsOwnName)
{
	EXPECT_EQ(FKismetNameValidator(Blueprint, TEXT("Health")).IsValid(FString(TEXT("Health"))), EValidatorResult::Ok);
	EXPECT_EQ(FKismetNameValidator(Blueprint, TEXT("Health")).IsValid(FName(TEXT("Heal"))), EValidatorResult::AlreadyInUse);
	EXPECT_EQ(FKismetNameValidator::GetMaximumNameLength(), 100);
	EXPECT_EQ(INameValidatorInterface::GetErrorText(TEXT("X"), EValidatorResult::TooLong).ToString(), TEXT("Names must have fewer than 100 characters!"));
}

TEST_F(KismetNameValidatorTest, NeedsTheBlueprintItChecksAgainst)
{
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	EXPECT_DEATH(FKismetNameValidator(nullptr).IsValid(FString(TEXT("Anything"))), "Assertion failed: BlueprintObject");
}
