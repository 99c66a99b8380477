/*
 * Sends numbers that a float or an int32 cannot hold through several tools, and compares the code
 * and the whole text of each refusal. Both tests run a table: a case carries a tool, a JSON body
 * and the expected error, and Refusal, inherited from the fixture base, hands back the code as the
 * pair's key and the message as its value. After its loop each test looks at real objects, because
 * a tool that wrote first and refused afterwards would still pass the table.
 */
#include "SampleProjectToolTest.h"

#include "AssetTestUtils.h"
#include "Animation/AnimMontage.h"
#include "EdGraphNode_Comment.h"
#include "Engine/Blueprint.h"
#include "GameFramework/Actor.h"
#include "StringPrinters.h"
#include "UObject/UnrealType.h"

// Every tool family that writes a number refuses one that is not finite, or that a float would store as infinity,
// with its own invalid-value code, and changes nothing.
namespace
{
	class FiniteNumbersTest : public FSampleProjectToolTest
	{
	};

	// The shared tail of the messages in the first test. Each case puts the quoted field or
	// property name in front, so 'x' gives "'x' must be a finite number within the float range
	// ...".
	const FString Finite = TEXT("must be a finite number within the float range (about \u00B13.4e38)");

	/** Digits past the double range, as a JSON string: the JSON readers take it as a number, infinity. */
	FString DigitsPastTheDoubleRange()
	{
		// A 1 followed by 400 zeros is 1e400, while a double ends near 1.8e308. The quotes belong
		// to the returned text, so the %s in a body turns into a JSON string and not into a bare
		// number.
		return TEXT("\"1") + FString::ChrN(400, TEXT('0')) + TEXT("\"");
	}
}

TEST_F(FiniteNumbersTest, EveryToolFamilyRefusesANumberThatAFloatCannotHold)
{
	UBlueprint* Door = LoadObject<UBlueprint>(nullptr, TEXT("/Game/Blueprints/BP_Door.BP_Door"));
	ASSERT_NE(Door, nullptr);
	UEdGraphNode_Comment* Comment = static_cast<UEdGraphNode_Comment*>(AddTestNode(Door->UbergraphPages[0], UEdGraphNode_Comment::StaticClass()));
	// Red, green and blue all differ from the refused (R=1e39,G=0,B=0,A=1), so even a value
	// applied in part would show in the comparison after the loop.
	Comment->CommentColor = FLinearColor(0.25f, 0.5f, 0.75f, 1.f);

	struct FCase
	{
		const char* Why;
		const char* Tool;
		FString Body;
		const TCHAR* Code;
		FString Error;
	};
	// 1e39 and 1e300 are finite doubles above the largest float, about 3.4e38, so a check for
	// infinity made before the narrowing would miss them. The values arrive as JSON numbers, as
	// text and inside a structure's text. The code is part of the case because edit_graph answers
	// with INVALID_PROPERTY_VALUE.
	const FCase Cases[] = {
		{"a montage section time", "manage_animation",
			TEXT(R"({"asset": "/Game/Characters/Animations/AM_Hero_Dash", "operations": [{"action": "add_section", "name": "Late", "start_time": 1e300}]})"),
			TEXT("INVALID_VALUE"), TEXT("'start_time' ") + Finite},
		{"a blend-space sample point", "manage_animation",
			FString::Printf(TEXT(R"({"asset": "/Game/Characters/Animations/BS_Hero_Locomotion", "operations": [{"action": "add_sample", "animation": "/Game/Characters/Animations/A_Walk", "x": %s, "y": 0}]})"),
				*DigitsPastTheDoubleRange()),
			TEXT("INVALID_VALUE"), TEXT("'x' ") + Finite},
		{"a transition's crossfade", "manage_state_machine",
			TEXT(R"({"blueprint": "/Game/Characters/ABP_Hero", "state_machine": "AnimGraph/Locomotion", "operations": [{"action": "add_transition", "from": "Idle", "to": "Walk", "crossfade_duration": -1e39}]})"),
			TEXT("INVALID_VALUE"), TEXT("'crossfade_duration' ") + Finite},
		{"a component property as text", "manage_components",
			TEXT(R"({"blueprint": "/Game/Blueprints/BP_Hero", "operations": [{"action": "set_component_property", "name": "CameraBoom", "property": "TargetArmLength", "value": "1e39"}]})"),
			TEXT("INVALID_VALUE"), TEXT("'TargetArmLength' ") + Finite},
		{"a class default as text", "manage_blueprint",
			TEXT(R"({"blueprint": "/Game/Blueprints/BP_Hero", "operations": [{"action": "set_class_default", "property": "InitialLifeSpan", "value": "-1e300"}]})"),
			TEXT("INVALID_VALUE"), TEXT("set_class_default 'InitialLifeSpan': 'value' ") + Finite},
		{"a node's structure member", "edit_graph",
			FString::Printf(TEXT(R"JSON({"blueprint": "/Game/Blueprints/BP_Door", "operations": [{"action": "set_node_property", "node": "%s", "property": "CommentColor", "value": "(R=1e39,G=0,B=0,A=1)"}]})JSON"),
				*Comment->GetName()),
			TEXT("INVALID_PROPERTY_VALUE"), FString::Printf(TEXT("Could not set %s.CommentColor = '(R=1e39,G=0,B=0,A=1)': 'CommentColor' "), *Comment->GetName()) + Finite},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		const TPair<FString, FString> Failure = Refusal(Case.Tool, Case.Body, true);
		EXPECT_EQ(Failure.Key, Case.Code);
		EXPECT_EQ(Failure.Value, Case.Error);
	}

	EXPECT_EQ(Comment->CommentColor, FLinearColor(0.25f, 0.5f, 0.75f, 1.f));
	const UBlueprint* Hero = LoadObject<UBlueprint>(nullptr, TEXT("/Game/Blueprints/BP_Hero.BP_Hero"));
	ASSERT_NE(Hero, nullptr);
	const FProperty* LifeSpan = Hero->GeneratedClass->FindPropertyByName(TEXT("InitialLifeSpan"));
	ASSERT_NE(LifeSpan, nullptr);
	EXPECT_TRUE(CastField<FFloatProperty>(LifeSpan)) << "a float, so the refused value would have been stored as infinity";
	// Reads the class default object, which is where set_class_default on BP_Hero would have
	// written. 0 is the value AActor starts with.
	EXPECT_EQ(CastField<FFloatProperty>(LifeSpan)->GetFloatingPointPropertyValue(LifeSpan->ContainerPtrToValuePtr<void>(Hero->GeneratedClass->GetDefaultObject())), 0.0);
}

TEST_F(FiniteNumbersTest, AWholeNumberPastTheIntRangeIsRefusedNotCutToItsEnd)
{
	const TCHAR* const Range = TEXT("must be a whole number from -2147483648 to 2147483647");
	// -2147483649 and 2147483648 lie one step outside the int32 range, and a double holds both
	// exactly, so rounding cannot move them back inside. 1e308 is a finite double, so only a range
	// check can refuse it.
	const struct
	{
		const char* Why;
		const char* Tool;
		FString Body;
		FString Error;
	} Cases[] = {
		{"a loop count that would make the montage last about 2.1e9 seconds", "manage_animation",
			TEXT(R"({"asset": "/Game/Characters/Animations/AM_Hero_Dash.AM_Hero_Dash", "operations": [{"action": "add_segment", "animation": "/Game/Characters/Animations/A_Walk", "loop_count": 1e308}]})"),
			FString::Printf(TEXT("'loop_count' %s"), Range)},
		{"one past the lowest int", "manage_animation",
			TEXT(R"({"asset": "/Game/Characters/Animations/AM_Hero_Dash.AM_Hero_Dash", "operations": [{"action": "add_notify", "name": "Hit", "time": 0.1, "track": -2147483649}]})"),
			FString::Printf(TEXT("'track' %s"), Range)},
		{"a transition's priority", "manage_state_machine",
			TEXT(R"({"blueprint": "/Game/Characters/ABP_Hero", "state_machine": "AnimGraph/Locomotion", "operations": [{"action": "add_transition", "from": "Idle", "to": "Walk", "priority_order": 2147483648}]})"),
			FString::Printf(TEXT("'priority_order' %s"), Range)},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		const TPair<FString, FString> Failure = Refusal(Case.Tool, Case.Body, true);
		EXPECT_EQ(Failure.Key, TEXT("INVALID_VALUE"));
		EXPECT_EQ(Failure.Value, Case.Error);
	}

	// The montage on disk is the one the sample shipped.
	const UAnimMontage* Shipped = LoadObject<UAnimMontage>(nullptr, TEXT("/Game/Characters/Animations/AM_Hero_Dash.AM_Hero_Dash"));
	ASSERT_NE(Shipped, nullptr);
	// Length and notify count are copied out now, because Shipped must not be used once its
	// package is unloaded.
	const float ShippedLength = Shipped->GetPlayLength();
	const int32 ShippedNotifies = Shipped->Notifies.Num();
	// Without the unload the second LoadObject would return the object already in memory and say
	// nothing about the file.
	UnloadTestPackage(TEXT("/Game/Characters/Animations/AM_Hero_Dash"));
	const UAnimMontage* Saved = LoadObject<UAnimMontage>(nullptr, TEXT("/Game/Characters/Animations/AM_Hero_Dash.AM_Hero_Dash"));
	ASSERT_NE(Saved, nullptr);
	EXPECT_EQ(Saved->GetPlayLength(), ShippedLength);
	// An absolute bound as well, since two loads of a montage that was already spoiled would still
	// agree with each other.
	EXPECT_LT(Saved->GetPlayLength(), 60.f);
	EXPECT_EQ(Saved->Notifies.Num(), ShippedNotifies);
}
