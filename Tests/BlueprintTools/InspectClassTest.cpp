/*
 * Sends inspect_class requests through the tool route and compares the JSON replies with fixed
 * expectations; one test calls ResolveClass directly. The fixture loads the test classes before
 * each test, and its helpers turn a reply section into entries, names or a single entry. The tests
 * go from finding a class to listing its properties and functions, then to narrowing, inheritance,
 * a Blueprint compiled on the spot and failing requests. Several expectations count the members of
 * InspectTarget, so a change to that class must be carried through all of them.
 */
#include "BlueprintTools/OrlixAIInspectClassHelpers.h"
#include "EdGraphSchema_K2.h"
#include "Engine/Blueprint.h"
#include "GameFramework/Actor.h"
#include "GameFramework/Character.h"
#include "InspectTestTypes.h"
#include "K2Node_FunctionEntry.h"
#include "Kismet2/BlueprintEditorUtils.h"
#include "Kismet2/KismetEditorUtilities.h"
#include "SampleProjectToolTest.h"
#include "StringPrinters.h"

// inspect_class through the real route, on the test-only InspectTarget classes and the sample's Blueprints.
namespace
{
	// Fixture whose helpers read a reply section. Names and Find both go through Entries, so a
	// missing section looks the same to them as an empty one; tests that care about the difference
	// ask HasField.
	class InspectClassTest : public FSampleProjectToolTest
	{
	protected:
		void SetUp() override
		{
			// The base setup has to run first. A fatal failure in SetUp makes gtest skip the test
			// body, so no test runs without the test classes.
			FSampleProjectToolTest::SetUp();
			ASSERT_NE(LoadInspectTestClasses(), nullptr);
		}

		/** The entries of a section by name, in order. */
		static TArray<TSharedPtr<FJsonObject>> Entries(const FJsonObject& Data, const TCHAR* Section)
		{
			TArray<TSharedPtr<FJsonObject>> Out;
			const TArray<TSharedPtr<FJsonValue>>* Values = nullptr;
			// TryGetArrayField returns false when the field is absent or no array, and the result
			// then stays empty instead of failing.
			if (Data.TryGetArrayField(Section, Values))
			{
				for (const TSharedPtr<FJsonValue>& Value : *Values)
				{
					Out.Add(Value->AsObject());
				}
			}
			return Out;
		}

		// Keeps the reply's order, so one comparison of the whole array catches missing,
		// additional and misplaced members together.
		static TArray<FString> Names(const FJsonObject& Data, const TCHAR* Section)
		{
			TArray<FString> Out;
			for (const TSharedPtr<FJsonObject>& Entry : Entries(Data, Section))
			{
				Out.Add(Entry->GetStringField(TEXT("name")));
			}
			return Out;
		}

		// Returns null when no entry has the name. Callers must assert on the result before
		// ToSharedRef, which does not accept null.
		static TSharedPtr<FJsonObject> Find(const FJsonObject& Data, const TCHAR* Section, const TCHAR* Name)
		{
			for (const TSharedPtr<FJsonObject>& Entry : Entries(Data, Section))
			{
				if (Entry->GetStringField(TEXT("name")) == Name)
				{
					return Entry;
				}
			}
			return nullptr;
		}

		/** "name:direction:type" per parameter, joined by blanks. */
		static FString Parameters(const FJsonObject& Function)
		{
			// One flat string lets a test compare names, directions, types and order at once: an
			// int input called Points becomes "Points:input:int".
			TArray<FString> Parts;
			for (const TSharedPtr<FJsonValue>& Value : Function.GetArrayField(TEXT("parameters")))
			{
				const FJsonObject& Parameter = *Value->AsObject();
				Parts.Add(Parameter.GetStringField(TEXT("name")) + TEXT(":") + Parameter.GetStringField(TEXT("direction")) + TEXT(":") + Parameter.GetStringField(TEXT("type")));
			}
			return FString::Join(Parts, TEXT(" "));
		}
	};
}

TEST_F(InspectClassTest, ResolveClassTriesScriptPathsShortNamesAssetPathsThenAnyLoadedClass)
{
	UClass* HeroClass = LoadSample(TEXT("/Game/Blueprints/BP_Hero.BP_Hero"))->GeneratedClass;
	// Three rows below expect HeroClass. If it were null, they would pass exactly when the lookup
	// fails.
	ASSERT_NE(HeroClass, nullptr);
	// InspectTarget lives in /Script/OrlixTests, so neither the Engine nor the CoreUObject prefix
	// can find it and only the last step, the search of loaded classes, does. The three BP_Hero
	// spellings must all end at the generated class, not at the Blueprint asset.
	const struct
	{
		const TCHAR* Name;
		UClass* Expected;
		const TCHAR* Reason;
	} Cases[] = {
		{TEXT("/Script/Engine.Actor"), AActor::StaticClass(), TEXT("a loaded script path")},
		{TEXT("/SCRIPT/Engine.Actor"), AActor::StaticClass(), TEXT("the script prefix in any case")},
		{TEXT("Actor"), AActor::StaticClass(), TEXT("a short name under /Script/Engine.")},
		{TEXT("Character"), ACharacter::StaticClass(), TEXT("another engine class")},
		{TEXT("Object"), UObject::StaticClass(), TEXT("a short name under /Script/CoreUObject.")},
		{TEXT("/Game/Blueprints/BP_Hero"), HeroClass, TEXT("a Blueprint's package path gives its generated class")},
		{TEXT("/Game/Blueprints/BP_Hero.BP_Hero"), HeroClass, TEXT("a Blueprint's object path")},
		{TEXT("/Game/Blueprints/BP_Hero.BP_Hero_C"), HeroClass, TEXT("the generated class's own path")},
		{TEXT("InspectTarget"), LoadInspectTestClasses(), TEXT("a class of another module by its short name, found last")},
		{TEXT("NoSuchClassAnywhere"), nullptr, TEXT("nothing of that name")},
		{TEXT("/Game/Blueprints/BP_Nobody"), nullptr, TEXT("no such asset")},
		{TEXT(""), nullptr, TEXT("empty")},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Reason));
		// Compares pointers, so a different class with the same name would not pass.
		EXPECT_EQ(InspectClassHelpers::ResolveClass(Case.Name), Case.Expected) << TCHAR_TO_UTF8(Case.Name);
	}
}

TEST_F(InspectClassTest, ListsBlueprintVisiblePropertiesWithTypesFlagsAndShortTooltips)
{
	// The 25 expected properties would fit the default of 30 as well; 100 is the highest limit
	// that counts, so the class can grow without the list being cut.
	const TSharedRef<FJsonObject> Data = this->Data("inspect_class", TEXT(R"({"class_name": "/Script/OrlixTests.InspectTarget", "limit": 100})"));
	EXPECT_EQ(Data->GetStringField(TEXT("class_name")), TEXT("InspectTarget"));
	EXPECT_EQ(Data->GetStringField(TEXT("full_path")), TEXT("/Script/OrlixTests.InspectTarget"));
	EXPECT_EQ(Data->GetStringField(TEXT("parent_class")), TEXT("Object"));
	EXPECT_EQ(Strings(*Data, TEXT("interfaces")), TArray<FString>{TEXT("InspectMarker")}) << "the empty interface slot is skipped";

	// The rows stand in the order in which the reply must list them, because the loop also gathers
	// their names for the comparison after it. A new visible property needs its row at its place
	// of declaration.
	const struct
	{
		const TCHAR* Name;
		const TCHAR* Type;
	} Types[] = {
		{TEXT("Flag"), TEXT("bool")},
		{TEXT("Small"), TEXT("byte")},
		{TEXT("Legacy"), TEXT("byte")},
		{TEXT("Count"), TEXT("int")},
		{TEXT("Big"), TEXT("int64")},
		{TEXT("Ratio"), TEXT("float")},
		{TEXT("Precise"), TEXT("double")},
		{TEXT("Label"), TEXT("string")},
		{TEXT("Tag"), TEXT("name")},
		{TEXT("Title"), TEXT("text")},
		{TEXT("ActorClass"), TEXT("class:Actor")},
		{TEXT("Target"), TEXT("object:Actor")},
		{TEXT("SoftTarget"), TEXT("softobject:Actor")},
		{TEXT("SoftActorClass"), TEXT("softobject:Class")},
		{TEXT("Where"), TEXT("struct:Vector")},
		{TEXT("Mood"), TEXT("enum:EInspectMood")},
		{TEXT("Points"), TEXT("array<struct:Vector>")},
		{TEXT("Tags"), TEXT("set<name>")},
		{TEXT("Scores"), TEXT("map<name, int>")},
		{TEXT("OnSingle"), TEXT("delegate")},
		{TEXT("OnMulti"), TEXT("multicast_delegate")},
		{TEXT("Marker"), TEXT("interface:InspectMarker")},
		{TEXT("Watched"), TEXT("unknown")},
		{TEXT("Health"), TEXT("float")},
		{TEXT("Armor"), TEXT("float")},
	};
	TArray<FString> ExpectedNames;
	for (const auto& Row : Types)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Row.Name));
		ExpectedNames.Add(Row.Name);
		const TSharedPtr<FJsonObject> Entry = Find(*Data, TEXT("properties"), Row.Name);
		ASSERT_TRUE(Entry.IsValid());
		EXPECT_EQ(Entry->GetStringField(TEXT("type")), Row.Type);
	}
	EXPECT_EQ(Names(*Data, TEXT("properties")), ExpectedNames) << "declaration order; not Blueprint-visible (Hidden) and deprecated (Old) are left out";
	// properties_count is the number listed. It equals the number of candidates here only because
	// nothing was filtered or cut.
	EXPECT_EQ(Data->GetNumberField(TEXT("properties_count")), ExpectedNames.Num());
	EXPECT_FALSE(Data->HasField(TEXT("properties_total"))) << "everything listed";
	EXPECT_FALSE(Data->HasField(TEXT("properties_truncated")));

	const TSharedPtr<FJsonObject> Health = Find(*Data, TEXT("properties"), TEXT("Health"));
	const TSharedPtr<FJsonObject> Armor = Find(*Data, TEXT("properties"), TEXT("Armor"));
	const TSharedPtr<FJsonObject> Flag = Find(*Data, TEXT("properties"), TEXT("Flag"));
	// All three must exist before ToSharedRef is called on them below.
	ASSERT_TRUE(Health && Armor && Flag);
	// Comparing the whole text also fixes the order of the fields and shows which are omitted when
	// empty. The tooltip limit is inclusive: 200 characters are kept, while at 201 the field
	// disappears instead of being shortened.
	EXPECT_EQ(ToText(Health.ToSharedRef()), FString::Printf(TEXT(R"({"name":"Health","type":"float","category":"Stats","flags":["EditAnywhere","EditDefaultsOnly"],"tooltip":"%s"})"),
		*FString::ChrN(200, TEXT('T')))) << "a 200-character tooltip is written whole";
	EXPECT_EQ(ToText(Armor.ToSharedRef()), TEXT(R"({"name":"Armor","type":"float","category":"Stats|Defence","flags":["BlueprintReadOnly","Replicated"]})"))
		<< "a 201-character tooltip is left out";
	EXPECT_EQ(ToText(Flag.ToSharedRef()), TEXT(R"({"name":"Flag","type":"bool"})")) << "no category, flags or tooltip";
}

TEST_F(InspectClassTest, ListsCallableAndEventFunctionsWithTheirParameters)
{
	const TSharedRef<FJsonObject> Data = this->Data("inspect_class", TEXT(R"({"class_name": "InspectTarget", "filter": "functions"})"));
	EXPECT_EQ(Names(*Data, TEXT("functions")), (TArray<FString>{TEXT("Heal"), TEXT("GetHealth"), TEXT("OnWoken"), TEXT("MakeTarget")}))
		<< "internal-only and not callable functions are no candidates";
	EXPECT_FALSE(Data->HasField(TEXT("functions_total")));
	// is_pure is written in every row, even when false, whereas is_event and is_static appear only
	// when true. In Heal the exec pair comes first, then the input Amount, the outputs Healed and
	// Notes, and ReturnValue last, so callers can rely on that order.
	const struct
	{
		const TCHAR* Name;
		const TCHAR* Expected;
		const TCHAR* Reason;
	} Cases[] = {
		{TEXT("Heal"),
			TEXT(R"({"name":"Heal","category":"Stats","is_pure":false,"parameters":[{"name":"execute","direction":"input","type":"exec"},)"
				 R"({"name":"then","direction":"output","type":"exec"},{"name":"Amount","direction":"input","type":"float"},)"
				 R"({"name":"Healed","direction":"output","type":"float"},{"name":"Notes","direction":"output","type":"array<string>"},)"
				 R"({"name":"ReturnValue","direction":"output","type":"bool"}]})"),
			TEXT("exec pins, then inputs, out and reference parameters as outputs, the return value")},
		{TEXT("GetHealth"), TEXT(R"({"name":"GetHealth","category":"Stats","is_pure":true,"parameters":[{"name":"ReturnValue","direction":"output","type":"float"}],"tooltip":"Current health"})"),
			TEXT("a pure function has no exec pins")},
		{TEXT("OnWoken"),
			TEXT(R"({"name":"OnWoken","is_pure":false,"is_event":true,"parameters":[{"name":"execute","direction":"input","type":"exec"},)"
				 R"({"name":"then","direction":"output","type":"exec"},{"name":"Source","direction":"input","type":"object:Actor"}]})"),
			TEXT("an event")},
		{TEXT("MakeTarget"),
			TEXT(R"({"name":"MakeTarget","is_pure":false,"is_static":true,"parameters":[{"name":"execute","direction":"input","type":"exec"},)"
				 R"({"name":"then","direction":"output","type":"exec"},{"name":"ReturnValue","direction":"output","type":"object:InspectTarget"}]})"),
			TEXT("a static function")},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Reason));
		const TSharedPtr<FJsonObject> Entry = Find(*Data, TEXT("functions"), Case.Name);
		ASSERT_TRUE(Entry.IsValid());
		EXPECT_EQ(ToText(Entry.ToSharedRef()), Case.Expected);
	}
}

TEST_F(InspectClassTest, FilterQueryCategoryAndLimitChooseWhatIsListed)
{
	// The full counts are 25 properties, as in the type table above, and 4 functions. A total
	// counts candidates before query and category apply, so it appears when a filter drops
	// something, not only when the limit does. The query ARMOR lists 1 of 25 properties and 0 of 4
	// functions, and both sections are marked truncated. Category stats finds Health and Armor,
	// whose category is Stats|Defence, and the functions Heal and GetHealth.
	const struct
	{
		const TCHAR* Body;
		int32 Properties;
		int32 PropertiesTotal;
		int32 Functions;
		int32 FunctionsTotal;
		const TCHAR* Reason;
	} Cases[] = {
		// -1: the section is absent; 0 in a total: no total and no truncation mark.
		{TEXT(R"({"class_name": "InspectTarget", "filter": "Properties"})"), 25, 0, -1, 0, TEXT("the filter in any case selects one section")},
		{TEXT(R"({"class_name": "InspectTarget", "filter": "FUNCTIONS"})"), -1, 0, 4, 0, TEXT("functions only")},
		{TEXT(R"({"class_name": "InspectTarget", "filter": "events"})"), -1, 0, -1, 0, TEXT("a filter naming no section gives the class fields only")},
		{TEXT(R"({"class_name": "InspectTarget", "query": "ARMOR"})"), 1, 25, 0, 4, TEXT("query on the name, case ignored; the total counts every candidate")},
		{TEXT(R"({"class_name": "InspectTarget", "category": "stats"})"), 2, 25, 2, 4, TEXT("category metadata contains the text, case ignored")},
		{TEXT(R"({"class_name": "InspectTarget", "category": "defence"})"), 1, 25, 0, 4, TEXT("a nested category matches inside")},
		{TEXT(R"({"class_name": "InspectTarget"})"), 25, 0, 4, 0, TEXT("limit absent: 30 per section")},
		{TEXT(R"({"class_name": "InspectTarget", "limit": 0})"), 25, 0, 4, 0, TEXT("0 means the default")},
		{TEXT(R"({"class_name": "InspectTarget", "limit": 2.9})"), 2, 25, 2, 4, TEXT("cut toward zero, per section")},
		{TEXT(R"({"class_name": "InspectTarget", "limit": -5})"), 1, 25, 1, 4, TEXT("negative counts as 1")},
		{TEXT(R"({"class_name": "InspectTarget", "limit": 500})"), 25, 0, 4, 0, TEXT("above 100 counts as 100")},
		{TEXT(R"({"class_name": "InspectTarget", "limit": 1e300})"), 25, 0, 4, 0, TEXT("huge saturates")},
		{TEXT(R"({"class_name": "InspectTarget", "limit": -1e300})"), 1, 25, 1, 4, TEXT("hugely negative saturates to 1")},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Reason));
		const TSharedRef<FJsonObject> Data = this->Data("inspect_class", Case.Body);
		EXPECT_EQ(Data->GetStringField(TEXT("class_name")), TEXT("InspectTarget"));
		// Pairs each section name with its two numbers, so both sections pass through the same
		// checks.
		const struct
		{
			const TCHAR* Section;
			int32 Listed;
			int32 Total;
		} Sections[] = {{TEXT("properties"), Case.Properties, Case.PropertiesTotal}, {TEXT("functions"), Case.Functions, Case.FunctionsTotal}};
		for (const auto& Section : Sections)
		{
			SCOPED_TRACE(TCHAR_TO_UTF8(Section.Section));
			const FString Name(Section.Section);
			// Zero listed still requires the section to be present, as an empty array; only -1
			// means that the field is missing.
			EXPECT_EQ(Data->HasField(Name), Section.Listed >= 0);
			if (Section.Listed < 0)
			{
				EXPECT_FALSE(Data->HasField(Name + TEXT("_count")));
				// Entries would report a missing section as empty, so the checks below only make
				// sense for one that is there.
				continue;
			}
			EXPECT_EQ(Entries(*Data, Section.Section).Num(), Section.Listed);
			// The count follows what is listed, not what exists: limit 2.9 gives properties_count
			// 2 beside properties_total 25.
			EXPECT_EQ(Data->GetNumberField(Name + TEXT("_count")), Section.Listed);
			EXPECT_EQ(Data->HasField(Name + TEXT("_total")), Section.Total > 0);
			EXPECT_EQ(Data->HasField(Name + TEXT("_truncated")), Section.Total > 0);
			if (Section.Total > 0)
			{
				EXPECT_EQ(Data->GetNumberField(Name + TEXT("_total")), Section.Total);
				EXPECT_TRUE(Data->GetBoolField(Name + TEXT("_truncated")));
			}
		}
	}
}

TEST_F(InspectClassTest, InheritedMembersFollowTheClassOwnButInterfacesStayTheClassOwn)
{
	// Without include_inherited only members declared by the class itself are listed, although its
	// parent has 25 properties and 4 functions.
	const TSharedRef<FJsonObject> Own = Data("inspect_class", TEXT(R"({"class_name": "InspectTargetChild"})"));
	EXPECT_EQ(Names(*Own, TEXT("properties")), TArray<FString>{TEXT("Level")});
	EXPECT_EQ(Names(*Own, TEXT("functions")), TArray<FString>{TEXT("LevelUp")});
	EXPECT_EQ(Own->GetStringField(TEXT("parent_class")), TEXT("InspectTarget"));

	const TSharedRef<FJsonObject> All = Data("inspect_class", TEXT(R"({"class_name": "InspectTargetChild", "include_inherited": true, "limit": 100})"));
	const TArray<FString> Properties = Names(*All, TEXT("properties"));
	// 26 is the child's Level plus the parent's 25. The assertion also protects the two index
	// reads that follow.
	ASSERT_EQ(Properties.Num(), 26);
	EXPECT_EQ(Properties[0], TEXT("Level")) << "the class's own members first";
	EXPECT_EQ(Properties[1], TEXT("Flag")) << "then the parent's";
	// The parent's four functions keep the order they have when InspectTarget is inspected
	// directly.
	EXPECT_EQ(Names(*All, TEXT("functions")), (TArray<FString>{TEXT("LevelUp"), TEXT("Heal"), TEXT("GetHealth"), TEXT("OnWoken"), TEXT("MakeTarget")}));
	EXPECT_FALSE(All->HasField(TEXT("interfaces"))) << "the parent's interface list is not read";

	// "none" matches no section, which leaves just the class fields. Object has no superclass, so
	// the parent_class key is omitted, not written empty.
	const TSharedRef<FJsonObject> Root = Data("inspect_class", TEXT(R"({"class_name": "Object", "filter": "none"})"));
	EXPECT_EQ(ToText(Root), TEXT(R"({"class_name":"Object","full_path":"/Script/CoreUObject.Object"})")) << "no parent, no interfaces, no sections";
}

TEST_F(InspectClassTest, ABlueprintFunctionListsItsParametersButNotItsLocals)
{
	// Builds a Blueprint function with one parameter and one local variable of the same type, so
	// the type cannot be what tells them apart.
	UBlueprint* Blueprint = MakeBlueprint(TEXT("/Game/Tests/BP_Inspected"), AActor::StaticClass());
	UEdGraph* Graph = FBlueprintEditorUtils::CreateNewGraph(Blueprint, TEXT("Score"), UEdGraph::StaticClass(), UEdGraphSchema_K2::StaticClass());
	// Adding the graph as a function graph gives it the entry node that the next lines look for;
	// the assertion makes sure there is exactly one before it is indexed.
	FBlueprintEditorUtils::AddFunctionGraph<UClass>(Blueprint, Graph, true, nullptr);
	TArray<UK2Node_FunctionEntry*> Entries;
	Graph->GetNodesOfClass(Entries);
	ASSERT_EQ(Entries.Num(), 1);
	FEdGraphPinType IntType;
	IntType.PinCategory = UEdGraphSchema_K2::PC_Int;
	// A parameter is an output pin on the entry node, since it hands its value to the function
	// body. The reply takes the caller's view and must report the same parameter as an input.
	Entries[0]->CreateUserDefinedPin(TEXT("Points"), IntType, EGPD_Output);
	FBPVariableDescription Local;
	Local.VarName = TEXT("Scratch");
	Local.VarType = IntType;
	// The compiler turns a local into a property of the function just like a parameter, only
	// without the parameter flag. A listing that walked all properties of the function without
	// checking that flag would include Scratch.
	Entries[0]->LocalVariables.Add(Local);
	// Score becomes a function of the generated class only through compiling, so this has to come
	// after the pin and the local are added and before the class is inspected.
	FKismetEditorUtilities::CompileBlueprint(Blueprint);
	ASSERT_TRUE(SaveTestAsset(Blueprint));

	// The package path alone is enough here, because it resolves to the Blueprint's generated
	// class.
	const TSharedRef<FJsonObject> Data = this->Data("inspect_class", TEXT(R"({"class_name": "/Game/Tests/BP_Inspected", "filter": "functions", "query": "Score"})"));
	const TSharedPtr<FJsonObject> Score = Find(*Data, TEXT("functions"), TEXT("Score"));
	ASSERT_TRUE(Score.IsValid()) << TCHAR_TO_UTF8(*ToText(Data));
	EXPECT_EQ(Parameters(*Score), TEXT("execute:input:exec then:output:exec Points:input:int")) << "the local Scratch is no input";
}

TEST_F(InspectClassTest, BadRequestsFailWithClearErrors)
{
	// An unknown name is the one case checked in full: code, message with the requested name in
	// quotes, and the suggestions in order. The table below compares codes only.
	const TSharedRef<FJsonObject> Missing = Error("inspect_class", TEXT(R"({"class_name": "NoSuchClassAnywhere"})"));
	EXPECT_EQ(Missing->GetStringField(TEXT("error_code")), TEXT("CLASS_NOT_FOUND"));
	EXPECT_EQ(Missing->GetStringField(TEXT("message")), TEXT("Could not resolve class: 'NoSuchClassAnywhere'"));
	EXPECT_EQ(Strings(*Missing, TEXT("suggestions")), (TArray<FString>{TEXT("Try the full path format: /Script/Engine.ClassName"),
		TEXT("For Blueprint classes, use the asset path: /Game/BP_MyClass"), TEXT("Use search_assets to find the asset first")}));
	// A missing class_name, or one of the wrong type, gets the same code as a name that cannot be
	// resolved. INVALID_JSON covers every body that does not parse to an object, so the array [1,
	// 2] falls under it although it is well-formed JSON.
	const struct
	{
		const TCHAR* Body;
		const TCHAR* Code;
		const TCHAR* Reason;
	} Cases[] = {
		{TEXT("{}"), TEXT("CLASS_NOT_FOUND"), TEXT("no class_name")},
		{TEXT(R"({"class_name": 7})"), TEXT("CLASS_NOT_FOUND"), TEXT("class_name of the wrong type")},
		{TEXT(R"({"class_name": "/Game/../Engine/Actor"})"), TEXT("CLASS_NOT_FOUND"), TEXT("a path climbing out of its mount")},
		{TEXT("[1, 2]"), TEXT("INVALID_JSON"), TEXT("not an object")},
		{TEXT("{\"class_name\":"), TEXT("INVALID_JSON"), TEXT("cut off")},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Reason));
		EXPECT_EQ(Error("inspect_class", Case.Body)->GetStringField(TEXT("error_code")), Case.Code);
	}
}
