/*
 * Drives the tool server's set_material_instance_parameter and create_material_instance handlers
 * and checks both the JSON reply and the state of the editor's assets afterwards. The fixture
 * builds a parent material with one parameter of each kind and an instance of it; a test then
 * sends parameter entries through SetParameters, or posts a raw body where the whole request is
 * meant to fail. Results are read back from the reply, from material_overview, from the instance
 * object itself and, in two tests, from the instance saved and loaded again. Undo queue length is
 * taken before a request and compared after it, so a test can tell one step from none.
 */
#include "MaterialWriteToolsFixture.h"

#include "Engine/Texture2D.h"
#include "Materials/MaterialExpressionScalarParameter.h"
#include "Materials/MaterialExpressionStaticSwitchParameter.h"
#include "Materials/MaterialExpressionTextureSampleParameter2D.h"
#include "Materials/MaterialExpressionVectorParameter.h"
#include "MaterialEditingLibrary.h"
#include "Materials/MaterialInstanceConstant.h"
#include "Misc/Paths.h"
#include "StringPrinters.h"

// set_material_instance_parameter: overrides of the four kinds, entry shapes and their diagnostics, unknown names.
namespace
{
	// Expected tail of a shape error, compared as a whole string. A change to the server's wording
	// has to be repeated here, or the table test and the long-list test fail together.
	const TCHAR* const ShapeHint = TEXT("each parameters[] entry must be a flat object {\"type\":\"scalar|vector|texture|switch\",\"name\":\"<param>\",\"value\":<v>}");

	// Adds a material and an instance to the base write fixture. gtest builds a new fixture object
	// for each test, so overrides made in one test do not carry over to the next through these
	// members.
	class MaterialInstanceToolsTest : public FMaterialWriteToolsTest
	{
	protected:
		/**
		 * M_Params with one parameter of each kind, and MI_Params, an instance of it without overrides:
		 *   Rough (scalar, 0.5)   Tint (vector)   Albedo (texture)   UseDetail (static switch, off)
		 */
		void SetUp() override
		{
			// The base fixture is set up first because the asset helpers used below belong to it.
			FMaterialWriteToolsTest::SetUp();
			Material = MakeAsset<UMaterial>(TEXT("M_Params"));
			AddExpression<UMaterialExpressionScalarParameter>(Material)->ParameterName = TEXT("Rough");
			// Last() is the Rough expression added one line above, so this must stay directly
			// after it. The default 0.5 is exact in a float, which lets a test compare
			// parent_value with plain equality.
			Cast<UMaterialExpressionScalarParameter>(Material->Expressions.Last())->DefaultValue = 0.5f;
			AddExpression<UMaterialExpressionVectorParameter>(Material)->ParameterName = TEXT("Tint");
			AddExpression<UMaterialExpressionTextureSampleParameter2D>(Material)->ParameterName = TEXT("Albedo");
			AddExpression<UMaterialExpressionStaticSwitchParameter>(Material)->ParameterName = TEXT("UseDetail");
			Instance = MakeAsset<UMaterialInstanceConstant>(TEXT("MI_Params"));
			// The parent is set once the material holds its four parameters. No override is
			// written, so a value found on the instance later was put there by the test.
			Instance->SetParentEditorOnly(Material);
		}

		/** The data of a set_material_instance_parameter request on MI_Params with these entries. */
		TSharedPtr<FJsonObject> SetParameters(const FString& Entries, const TCHAR* InstanceName = TEXT("MI_Params"))
		{
			// Entries goes into the body unescaped and must be a complete JSON array, brackets
			// included. InstanceName is appended to /Game/Tests/, so a name such as
			// Bright/MI_Bright reaches a subfolder.
			return Data("/api/v1/set_material_instance_parameter",
				FString::Printf(TEXT("{\"instance\":\"/Game/Tests/%s\",\"parameters\":%s}"), InstanceName, *Entries));
		}

		UMaterial* Material = nullptr;
		UMaterialInstanceConstant* Instance = nullptr;
	};

	// Searches one of the overview's parameter lists for a name and returns the first match.
	// Callers pick the list by kind, for example scalar_parameters, since a parameter is listed
	// under its own kind.
	TSharedPtr<FJsonObject> FindParameter(const TSharedPtr<FJsonObject>& Overview, const TCHAR* List, const TCHAR* Name)
	{
		for (const TSharedPtr<FJsonValue>& Entry : Overview->GetArrayField(List))
		{
			// FString's equality ignores case, so this finds a name whatever its spelling in upper
			// or lower case.
			if (Entry->AsObject()->GetStringField(TEXT("name")) == Name)
			{
				return Entry->AsObject();
			}
		}
		// A miss is recorded as a non-fatal failure naming the parameter and the list, because a
		// helper that returns a value cannot use gtest's fatal ASSERT macros.
		ADD_FAILURE() << "no parameter " << TCHAR_TO_UTF8(Name) << " in " << TCHAR_TO_UTF8(List);
		// An empty object instead of null lets the calling test go on to its next field read.
		return MakeShared<FJsonObject>();
	}
}

// Sends one entry of each kind in a single request, then follows the result through the reply, the
// undo queue, the overview and a save and reload.
TEST_F(MaterialInstanceToolsTest, OverridesOfEveryKindAreWrittenInOneUndoStepAndSavedWithTheInstance)
{
	// Taken before the request, so the later comparison counts just the steps this request adds.
	const int32 UndoSteps = GEditor->Trans->GetQueueLength();
	// 0.25, the red vector and the switch set to true all differ from what the parent holds or are
	// marked as overridden, so a read that fell through to the parent would be noticed.
	const TSharedPtr<FJsonObject> Reply = SetParameters(TEXT(R"([
		{"type":"scalar","name":"Rough","value":0.25},
		{"type":"vector","name":"Tint","value":[1,0,0]},
		{"type":"texture","name":"Albedo","value":"/Engine/EngineResources/DefaultTexture"},
		{"type":"switch","name":"UseDetail","value":true}])"));
	// The request names the instance by package path, while the reply answers with the full object
	// path.
	EXPECT_EQ(Reply->GetStringField(TEXT("instance")), Instance->GetPathName());
	EXPECT_EQ(Reply->GetNumberField(TEXT("failures")), 0);
	const TArray<TSharedPtr<FJsonValue>>& Results = Reply->GetArrayField(TEXT("parameters"));
	// Fatal on a wrong count, since the loop matches each result's index to its position in the
	// request.
	ASSERT_EQ(Results.Num(), 4);
	for (int32 Index = 0; Index < Results.Num(); ++Index)
	{
		const TSharedPtr<FJsonObject> Result = Results[Index]->AsObject();
		// Exactly three fields also means that a successful entry carries no error field.
		EXPECT_EQ(Result->Values.Num(), 3) << "index, name, success";
		EXPECT_EQ(Result->GetNumberField(TEXT("index")), Index);
		EXPECT_TRUE(Result->GetBoolField(TEXT("success")));
	}
	// Four entries add one step: the request is one transaction, not one per parameter.
	EXPECT_EQ(GEditor->Trans->GetQueueLength(), UndoSteps + 1);
	EXPECT_EQ(NewestUndoTitle(), TEXT("Set Material Instance Parameter"));

	// The overview reads every override back, with the parent's values beside them.
	const TSharedPtr<FJsonObject> Overview = Data("/api/v1/material_overview", TEXT("{\"material\":\"/Game/Tests/MI_Params\"}"));
	const TSharedPtr<FJsonObject> Rough = FindParameter(Overview, TEXT("scalar_parameters"), TEXT("Rough"));
	// 0.25 is exact in both float and double, so the value comes back through JSON unchanged and
	// needs no tolerance.
	EXPECT_EQ(Rough->GetNumberField(TEXT("value")), 0.25);
	EXPECT_TRUE(Rough->GetBoolField(TEXT("overridden")));
	// The parent's 0.5 stays visible beside the override, which shows that the request wrote to
	// the instance and not to the material.
	EXPECT_EQ(Rough->GetNumberField(TEXT("parent_value")), 0.5);
	TArray<double> Tint;
	for (const TSharedPtr<FJsonValue>& Component : FindParameter(Overview, TEXT("vector_parameters"), TEXT("Tint"))->GetArrayField(TEXT("value")))
	{
		Tint.Add(Component->AsNumber());
	}
	EXPECT_EQ(Tint, (TArray<double>{1.0, 0.0, 0.0, 1.0})) << "alpha 1 when three numbers are given";
	// The entry gave a package path. The overview reports the loaded object's path, with the asset
	// name added after a dot.
	EXPECT_EQ(FindParameter(Overview, TEXT("texture_parameters"), TEXT("Albedo"))->GetStringField(TEXT("value")),
		TEXT("/Engine/EngineResources/DefaultTexture.DefaultTexture"));
	const TSharedPtr<FJsonObject> UseDetail = FindParameter(Overview, TEXT("static_switch_parameters"), TEXT("UseDetail"));
	EXPECT_TRUE(UseDetail->GetBoolField(TEXT("value")));
	EXPECT_TRUE(UseDetail->GetBoolField(TEXT("overridden")));
	// The switch is off in the parent and on in the instance, so value and parent_value cannot be
	// mixed up here without a failure.
	EXPECT_FALSE(UseDetail->GetBoolField(TEXT("parent_value")));

	// Saved and loaded again, the overrides are in the file.
	ASSERT_TRUE(SaveTestAsset(Material));
	// The parent was saved just before because the instance refers to it when it is loaded. From
	// here on the checks use Reloaded and no longer Instance.
	UMaterialInstanceConstant* Reloaded = SaveAndReload(Instance);
	ASSERT_NE(Reloaded, nullptr);
	// Read through the engine's own library, so the check does not depend on the overview tool
	// agreeing with the tool that wrote the value.
	EXPECT_EQ(UMaterialEditingLibrary::GetMaterialInstanceScalarParameterValue(Reloaded, TEXT("Rough")), 0.25f);
	EXPECT_TRUE(UMaterialEditingLibrary::GetMaterialInstanceStaticSwitchParameterValue(Reloaded, TEXT("UseDetail")));
	// Fatal, because the next line reads element 0.
	ASSERT_EQ(Reloaded->TextureParameterValues.Num(), 1);
	EXPECT_EQ(Reloaded->TextureParameterValues[0].ParameterValue->GetPathName(), TEXT("/Engine/EngineResources/DefaultTexture.DefaultTexture"));
}

// Covers a scalar and a static switch together, as they are stored in different places: one in the
// instance's value array, the other in its static parameters. A single undo has to restore both.
TEST_F(MaterialInstanceToolsTest, UndoTakesTheOverridesBack)
{
	SetParameters(TEXT(R"([{"type":"scalar","name":"Rough","value":0.25},{"type":"switch","name":"UseDetail","value":true}])"));
	// Proves that the override existed first; without this the emptiness check after the undo
	// could pass although nothing was ever written.
	ASSERT_EQ(Instance->ScalarParameterValues.Num(), 1);
	ASSERT_TRUE(GEditor->UndoTransaction());
	EXPECT_TRUE(Instance->ScalarParameterValues.IsEmpty());
	EXPECT_TRUE(Instance->GetStaticParameters().StaticSwitchParameters.IsEmpty());
	// With the override gone the lookup gives the parent's value, which is off.
	EXPECT_FALSE(UMaterialEditingLibrary::GetMaterialInstanceStaticSwitchParameterValue(Instance, TEXT("UseDetail")));
}

// Sends all table rows as one request of thirteen entries, twelve of them bad, so the test also
// shows that a failure neither stops the entries after it nor undoes the good one.
TEST_F(MaterialInstanceToolsTest, EachEntryIsAnsweredOnItsOwnAndAFailedEntryWritesNothing)
{
	struct FCase
	{
		// Raw JSON of one array element. It need not be an object, since the first two rows send a
		// string and a number.
		const TCHAR* Entry;
		/** The failure text; null for an entry that succeeds. */
		const TCHAR* Error;
		/** The result's "name"; null when the result has none. */
		const TCHAR* Name;
		// Shown by SCOPED_TRACE, so a failure inside the shared loop names its row.
		const char* Why;
	};
	// An Error ending in "; " marks a shape failure, to which the loop adds ShapeHint; the others
	// are compared as they stand. Name separates two cases: an entry that is no object gives a
	// result without a name field, while an object without a usable name gives an empty one. The
	// good entry comes last, after the failures it must survive.
	const FCase Cases[] = {
		{TEXT(R"("Rough")"), TEXT(R"(entry is not an object — received "Rough"; )"), nullptr, "a string entry"},
		{TEXT("7"), TEXT("entry is not an object — received 7; "), nullptr, "a number entry"},
		{TEXT(R"({"parameter":{"type":"scalar","name":"Rough","value":0.5}})"),
			TEXT(R"(entry nests the parameter under 'parameter' — remove the wrapper; received {"parameter":{"type":"scalar","name":"Rough","value":0.5}}; )"),
			TEXT(""), "a wrapped parameter names its wrapper"},
		{TEXT(R"({"type":"scalar","name":"Rough"})"), TEXT(R"('value' is required — received {"type":"scalar","name":"Rough"}; )"), TEXT("Rough"),
			"no value, received text in the entry's own order"},
		{TEXT(R"({"value":1,"type":"scalar"})"), TEXT(R"('name' is required — received {"value":1,"type":"scalar"}; )"), TEXT(""), "no name"},
		{TEXT(R"({"type":"color","name":"Tint","value":[1,0,0]})"), TEXT("unknown parameter type 'color' (expected scalar, vector, texture, switch)"),
			TEXT("Tint"), "an unknown type"},
		{TEXT(R"({"type":"vector","name":"Tint","value":[1,0]})"), TEXT("vector value must be [r,g,b] or [r,g,b,a]"), TEXT("Tint"), "two numbers"},
		{TEXT(R"({"type":"vector","name":"Tint","value":{"r":1,"g":0,"b":0}})"), TEXT("vector value must be [r,g,b] or [r,g,b,a]"), TEXT("Tint"),
			"an object is no colour here"},
		{TEXT(R"({"type":"texture","name":"Albedo","value":""})"), TEXT("could not load texture ''"), TEXT("Albedo"), "an empty texture path"},
		{TEXT(R"({"type":"texture","name":"Albedo","value":"/Game/Tests/M_Params"})"), TEXT("could not load texture '/Game/Tests/M_Params'"),
			TEXT("Albedo"), "a material is no texture"},
		{TEXT(R"({"type":"scalar","name":"Shine","value":1})"), TEXT("unknown scalar parameter 'Shine'"), TEXT("Shine"), "a name no parent has"},
		{TEXT(R"({"type":"SWITCH","name":"Rough","value":true})"), TEXT("unknown SWITCH parameter 'Rough'"), TEXT("Rough"),
			"a name of another kind, the type as sent"},
		{TEXT(R"({"type":"Scalar","name":"rough","value":0.75})"), nullptr, TEXT("rough"), "type and name compared ignoring case"},
	};
	FString Entries;
	for (const FCase& Case : Cases)
	{
		// The first entry is preceded by the opening bracket and later ones by a comma, giving
		// ["Rough",7,{...} and so on. The closing bracket is added in the call below. FString
		// wraps the entry because two character pointers cannot be added.
		Entries += (Entries.IsEmpty() ? TEXT("[") : TEXT(",")) + FString(Case.Entry);
	}
	const TSharedPtr<FJsonObject> Reply = SetParameters(Entries + TEXT("]"));
	const TArray<TSharedPtr<FJsonValue>>& Results = Reply->GetArrayField(TEXT("parameters"));
	// Fatal, because results and cases are paired by index from here on.
	ASSERT_EQ(Results.Num(), static_cast<int32>(UE_ARRAY_COUNT(Cases)));
	// Thirteen rows with one success give 12. A second succeeding row would need this count and
	// the override checks below changed as well.
	EXPECT_EQ(Reply->GetNumberField(TEXT("failures")), static_cast<double>(UE_ARRAY_COUNT(Cases) - 1));
	for (int32 Index = 0; Index < Results.Num(); ++Index)
	{
		const FCase& Case = Cases[Index];
		SCOPED_TRACE(Case.Why);
		const TSharedPtr<FJsonObject> Result = Results[Index]->AsObject();
		EXPECT_EQ(Result->GetNumberField(TEXT("index")), Index);
		EXPECT_EQ(Result->GetBoolField(TEXT("success")), Case.Error == nullptr);
		// Presence is checked apart from the text, so a missing name and an empty name are told
		// apart.
		EXPECT_EQ(Result->HasField(TEXT("name")), Case.Name != nullptr);
		if (Case.Name)
		{
			EXPECT_EQ(Result->GetStringField(TEXT("name")), Case.Name);
		}
		if (!Case.Error)
		{
			EXPECT_FALSE(Result->HasField(TEXT("error")));
			// A successful entry has no error text to compare.
			continue;
		}
		const FString Error = Result->GetStringField(TEXT("error"));
		const FString Expected(Case.Error);
		// Shape failures end with the hint of the flat form.
		EXPECT_EQ(Error, Expected.EndsWith(TEXT("; ")) ? Expected + ShapeHint : Expected);
	}
	ASSERT_EQ(Instance->ScalarParameterValues.Num(), 1) << "only the good entry wrote an override";
	// 0.75 was sent under the name rough and landed in the one override of Rough, so the differing
	// case did not create a second parameter.
	EXPECT_EQ(Instance->ScalarParameterValues[0].ParameterValue, 0.75f);
	// The rows for Tint, Albedo and the switch all failed, so these three stores must still be as
	// SetUp left them.
	EXPECT_TRUE(Instance->VectorParameterValues.IsEmpty());
	EXPECT_TRUE(Instance->TextureParameterValues.IsEmpty());
	EXPECT_TRUE(Instance->GetStaticParameters().StaticSwitchParameters.IsEmpty());

	// On the agent's path a reply holding a failed entry reaches the model as a tool error.
	const FString Direct = CallDirect(&FOrlixAIModule::HandleSetMaterialInstanceParameter,
		TEXT(R"({"instance":"MI_Params","parameters":[{"type":"scalar","name":"Shine","value":1}]})"));
	// The prefix and the message are looked for separately, which leaves the rest of the wrapped
	// reply free to change.
	EXPECT_TRUE(Direct.StartsWith(TEXT("<tool_use_error>"))) << TCHAR_TO_UTF8(*Direct);
	EXPECT_TRUE(Direct.Contains(TEXT("unknown scalar parameter 'Shine'"))) << TCHAR_TO_UTF8(*Direct);
}

// The limit is that of float, the type the overrides are stored in, and not that of the double
// JSON numbers are parsed to. Values on both sides of the limit are sent in one request.
TEST_F(MaterialInstanceToolsTest, ANumberPastTheFloatRangeIsRefusedAndWritesNoOverride)
{
	// The escape is the plus-minus sign, written so that the expected text does not depend on the
	// source file's encoding.
	const FString Finite = TEXT("'value' must be a finite number within the float range (about \u00B13.4e38)");
	// 1e300 fits a double but not a float. The second entry is a string of 1 and 400 zeros, beyond
	// even a double's range of about 1.8e308. 1e39 and -3.5e38 lie past the float limit of about
	// 3.403e38 on either side, the latter as alpha. 3.4e38 lies just inside it.
	const TSharedPtr<FJsonObject> Reply = SetParameters(FString::Printf(TEXT(R"([
		{"type":"scalar","name":"Rough","value":1e300},
		{"type":"scalar","name":"Rough","value":"1%s"},
		{"type":"vector","name":"Tint","value":[1,1e39,0]},
		{"type":"vector","name":"Tint","value":[0,0,0,-3.5e38]},
		{"type":"scalar","name":"Rough","value":3.4e38}])"), *FString::ChrN(400, TEXT('0'))));
	EXPECT_EQ(Reply->GetNumberField(TEXT("failures")), 4);
	const TArray<TSharedPtr<FJsonValue>>& Results = Reply->GetArrayField(TEXT("parameters"));
	ASSERT_EQ(Results.Num(), 5);
	// Indices 0 to 3 share one message, whether the bad number is a scalar, a numeric string or
	// one component of a vector.
	for (int32 Index = 0; Index < 4; ++Index)
	{
		SCOPED_TRACE(Index);
		EXPECT_EQ(Results[Index]->AsObject()->GetStringField(TEXT("error")), Finite);
	}
	EXPECT_TRUE(Results[4]->AsObject()->GetBoolField(TEXT("success"))) << "the largest floats are floats";
	// One component out of range refuses the whole vector, so the finite components beside it are
	// not stored either.
	EXPECT_TRUE(Instance->VectorParameterValues.IsEmpty());

	// Saved before the instance, which refers to it as its parent.
	ASSERT_TRUE(SaveTestAsset(Material));
	UMaterialInstanceConstant* Reloaded = SaveAndReload(Instance);
	ASSERT_NE(Reloaded, nullptr);
	// Three entries named Rough, but just the last was valid, and it must have left a single
	// override in the file.
	ASSERT_EQ(Reloaded->ScalarParameterValues.Num(), 1);
	EXPECT_EQ(Reloaded->ScalarParameterValues[0].ParameterValue, 3.4e38f);
	EXPECT_TRUE(Reloaded->VectorParameterValues.IsEmpty());
	const TSharedPtr<FJsonObject> Overview = Data("/api/v1/material_overview", TEXT("{\"material\":\"/Game/Tests/MI_Params\"}"));
	// The expected value is the float widened to double. 3.4e38 has no exact float, so comparing
	// with the double literal would fail although the value is right.
	EXPECT_EQ(FindParameter(Overview, TEXT("scalar_parameters"), TEXT("Rough"))->GetNumberField(TEXT("value")), static_cast<double>(3.4e38f));
}

// Separates three things in a request of 2000 entries: all are counted, the first 100 are listed,
// and those past the list are still applied.
TEST_F(MaterialInstanceToolsTest, TheReplyListsTheFirstHundredEntriesAndQuotesEachOnlyInPart)
{
	// A body of zeros: every entry fails and every failure would repeat its entry and the hint.
	FString Entries = TEXT("[");
	// 1998 zeros, plus one entry before and one after them, make 2000.
	for (int32 Index = 0; Index < 1998; ++Index)
	{
		Entries += Index == 0 ? TEXT("0") : TEXT(",0");
	}
	// Long enough to push the first entry's text past the 160 characters an error quotes.
	const FString Long = FString::ChrN(1000, TEXT('x'));
	// The first entry lacks a value and fails; the last is valid. RightChop(1) drops the bracket
	// the zeros were started with, because this format string supplies its own.
	Entries = FString::Printf(TEXT("[{\"type\":\"scalar\",\"name\":\"Rough\",\"note\":\"%s\"},%s,{\"type\":\"scalar\",\"name\":\"Rough\",\"value\":0.125}]"), *Long,
		*Entries.RightChop(1));
	const TSharedPtr<FJsonObject> Reply = SetParameters(Entries);
	EXPECT_EQ(Reply->GetNumberField(TEXT("failures")), 1999) << "every entry is counted";
	// 2000 entries less the 100 listed leaves 1900.
	EXPECT_EQ(Reply->GetNumberField(TEXT("parameters_not_listed")), 2000 - 100);
	const TArray<TSharedPtr<FJsonValue>>& Results = Reply->GetArrayField(TEXT("parameters"));
	ASSERT_EQ(Results.Num(), 100);
	// The list is the head of the request, so its last element has index 99.
	EXPECT_EQ(Results[99]->AsObject()->GetNumberField(TEXT("index")), 99);
	// An entry of one character is quoted whole, without dots or a count of omitted characters.
	EXPECT_EQ(Results[1]->AsObject()->GetStringField(TEXT("error")), FString(TEXT("entry is not an object — received 0; ")) + ShapeHint);
	// Rebuilds entry 0 as it was sent: 40 characters before the note's text, 1000 of it and 2 to
	// close, 1042 in total. The error quotes the first 160 and reports 882 more.
	const FString Received = FString(TEXT(R"({"type":"scalar","name":"Rough","note":")")) + Long + TEXT("\"}");
	EXPECT_EQ(Results[0]->AsObject()->GetStringField(TEXT("error")),
		FString::Printf(TEXT("'value' is required — received %s... (%d more characters); %s"), *Received.Left(160), Received.Len() - 160, ShapeHint));
	// The valid entry has index 1999, far beyond the listed ones, and 0.125 differs from the
	// parent's 0.5.
	EXPECT_EQ(UMaterialEditingLibrary::GetMaterialInstanceScalarParameterValue(Instance, TEXT("Rough")), 0.125f) << "entries past the list are still applied";
}

// Builds the chain MI_Params_Child, MI_Params, M_Params. Names are resolved against the material
// at its end, while values are read through the nearest override.
TEST_F(MaterialInstanceToolsTest, AnInstanceOfAnInstanceTakesTheNamesOfItsBaseMaterial)
{
	// Gives the middle instance a value unlike the base material's 0.5, so the checks below can
	// tell which of the two was read.
	SetParameters(TEXT(R"([{"type":"scalar","name":"Rough","value":0.25}])"));
	UMaterialInstanceConstant* Child = MakeAsset<UMaterialInstanceConstant>(TEXT("MI_Params_Child"));
	Child->SetParentEditorOnly(Instance);
	// UseDetail is declared in the base material alone and is accepted; Shine is declared nowhere
	// and is the one failure.
	const TSharedPtr<FJsonObject> Reply = SetParameters(TEXT(R"([{"type":"switch","name":"UseDetail","value":true},{"type":"scalar","name":"Shine","value":1}])"),
		TEXT("MI_Params_Child"));
	EXPECT_EQ(Reply->GetNumberField(TEXT("failures")), 1);
	// The asset is given here by its bare name, without a folder.
	const TSharedPtr<FJsonObject> Overview = Data("/api/v1/material_overview", TEXT("{\"material\":\"MI_Params_Child\"}"));
	const TSharedPtr<FJsonObject> Rough = FindParameter(Overview, TEXT("scalar_parameters"), TEXT("Rough"));
	EXPECT_FALSE(Rough->GetBoolField(TEXT("overridden")));
	EXPECT_EQ(Rough->GetNumberField(TEXT("value")), 0.25) << "read through the parent instance";
	// The parent value is that of the instance directly above, 0.25, and not the 0.5 at the root
	// of the chain.
	EXPECT_EQ(Rough->GetNumberField(TEXT("parent_value")), 0.25);
	EXPECT_TRUE(FindParameter(Overview, TEXT("static_switch_parameters"), TEXT("UseDetail"))->GetBoolField(TEXT("overridden")));
	EXPECT_TRUE(Instance->GetStaticParameters().StaticSwitchParameters.IsEmpty()) << "the parent instance is untouched";
}

// These requests fail before any entry is looked at, so the error is in the envelope and there is
// no per-entry result list.
TEST_F(MaterialInstanceToolsTest, BadRequestsFailWholeAndChangeNothing)
{
	struct FCase
	{
		const TCHAR* Body;
		const TCHAR* Code;
		const TCHAR* Message;
		const char* Why;
	};
	// Rows about the instance send one empty entry, so that the check for an empty array cannot be
	// what refuses them. The NotFound request below picks the base material row by its index 6, so
	// a row inserted before it shifts that index.
	const FCase Cases[] = {
		{TEXT("[1]"), TEXT("INVALID_JSON"), TEXT("Request body must be valid JSON"), "not an object"},
		{TEXT(R"({"parameters":[{}]})"), TEXT("MISSING_FIELD"), TEXT("'instance' is required"), "no instance"},
		{TEXT(R"({"instance":"","parameters":[{}]})"), TEXT("MISSING_FIELD"), TEXT("'instance' is required"), "an empty instance"},
		{TEXT(R"({"instance":"MI_Params"})"), TEXT("MISSING_FIELD"), TEXT("'parameters' must be a non-empty array"), "no parameters"},
		{TEXT(R"({"instance":"MI_Params","parameters":[]})"), TEXT("MISSING_FIELD"), TEXT("'parameters' must be a non-empty array"), "no entries"},
		{TEXT(R"({"instance":"MI_Params","parameters":{"type":"scalar"}})"), TEXT("MISSING_FIELD"), TEXT("'parameters' must be a non-empty array"),
			"an object for the array"},
		{TEXT(R"({"instance":"/Game/Tests/M_Params","parameters":[{}]})"), TEXT("INSTANCE_NOT_FOUND"),
			TEXT("Material Instance Constant not found: /Game/Tests/M_Params"), "a base material"},
		{TEXT(R"({"instance":"/Game/Nowhere/MI_None","parameters":[{}]})"), TEXT("INSTANCE_NOT_FOUND"),
			TEXT("Material Instance Constant not found: /Game/Nowhere/MI_None"), "nothing there"},
	};
	// Compared once after all the refusals, so a step added by any of them shows.
	const int32 UndoSteps = GEditor->Trans->GetQueueLength();
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		// Posted raw, since the envelope with its error is what is examined here.
		const TSharedPtr<FJsonObject> Envelope = Post("/api/v1/set_material_instance_parameter", Case.Body);
		EXPECT_FALSE(Envelope->GetBoolField(TEXT("success")));
		const TSharedPtr<FJsonObject> Error = Envelope->GetObjectField(TEXT("error"));
		EXPECT_EQ(Error->GetStringField(TEXT("error_code")), Case.Code);
		EXPECT_EQ(Error->GetStringField(TEXT("message")), Case.Message);
	}
	// Row 6 names an asset that exists but is a material, and the suggestion tells the caller
	// which kind can be edited.
	const TSharedPtr<FJsonObject> NotFound = Post("/api/v1/set_material_instance_parameter", Cases[6].Body)->GetObjectField(TEXT("error"));
	ASSERT_EQ(NotFound->GetArrayField(TEXT("suggestions")).Num(), 1);
	EXPECT_EQ(NotFound->GetArrayField(TEXT("suggestions"))[0]->AsString(), TEXT("Only Material Instance Constants (.uasset instances) can be edited this way"));
	EXPECT_EQ(GEditor->Trans->GetQueueLength(), UndoSteps) << "no undo step";
}

// Walks the path a user of the tools takes: create an instance, override a parameter, read it
// back. The parent's own default is checked at the end to show it was not changed.
TEST_F(MaterialInstanceToolsTest, TheBrightInstanceIsMadeAndOverriddenThroughTheTools)
{
	UMaterial* Bright = MakeAsset<UMaterial>(TEXT("M_Bright"));
	UMaterialExpressionScalarParameter* Parameter = AddExpression<UMaterialExpressionScalarParameter>(Bright);
	Parameter->ParameterName = TEXT("Bright");
	Parameter->DefaultValue = 1.0f;
	// The tool makes this package, not MakeAsset, so it has to be registered for removal by hand.
	ForgetPackageAfterTest(TEXT("/Game/Tests/Bright/MI_Bright"));

	// Called in process, where the reply is text and has to be parsed before its data can be read.
	// The parent is given by bare name and the reply answers with its full path.
	const FString Created = CallDirect(&FOrlixAIModule::HandleCreateMaterialInstance, TEXT(R"({"name":"MI_Bright","path":"/Game/Tests/Bright","parent":"M_Bright"})"));
	const TSharedPtr<FJsonObject> Reply = ParseObject(Created)->GetObjectField(TEXT("data"));
	EXPECT_EQ(Reply->GetStringField(TEXT("asset_path")), TEXT("/Game/Tests/Bright/MI_Bright.MI_Bright"));
	EXPECT_EQ(Reply->GetStringField(TEXT("type")), TEXT("material_instance"));
	EXPECT_EQ(Reply->GetStringField(TEXT("parent")), Bright->GetPathName());
	EXPECT_EQ(Reply->GetStringField(TEXT("message")), TEXT("Created Material Instance. Use set_material_instance_parameter to override its parameters "
														  "(read_material mode='overview' on the parent lists available parameter names)."));
	EXPECT_EQ(NewestUndoTitle(), TEXT("Create Material Instance"));

	SetParameters(TEXT(R"([{"type":"scalar","name":"Bright","value":0.3}])"), TEXT("Bright/MI_Bright"));
	const TSharedPtr<FJsonObject> Overview = Data("/api/v1/material_overview", TEXT("{\"material\":\"/Game/Tests/Bright/MI_Bright\"}"));
	EXPECT_EQ(Overview->GetStringField(TEXT("parent")), Bright->GetPathName());
	const TSharedPtr<FJsonObject> Entry = FindParameter(Overview, TEXT("scalar_parameters"), TEXT("Bright"));
	// 0.3 has no exact float; stored and widened again it differs by about 1e-8, so a tolerance is
	// needed here, unlike for 0.25 elsewhere.
	EXPECT_NEAR(Entry->GetNumberField(TEXT("value")), 0.3, 1e-6);
	EXPECT_TRUE(Entry->GetBoolField(TEXT("overridden")));
	EXPECT_EQ(Entry->GetNumberField(TEXT("parent_value")), 1.0);
}

// Varies the folder's spelling and the parent's kind. The created object is looked up by the
// normalised path, so a folder kept as typed would not be found.
TEST_F(MaterialInstanceToolsTest, CreateTakesAFolderUnderGameAndAMaterialOrInstanceAsParent)
{
	struct FCase
	{
		const TCHAR* Name;
		const TCHAR* Path;
		const TCHAR* Parent;
		// Expected package path after the folder has been normalised, for example
		// /Game/Materials/MI_Slash for a folder sent with a trailing slash.
		const TCHAR* Package;
		const char* Why;
	};
	const FCase Cases[] = {
		{TEXT("MI_Root"), TEXT("/Game"), TEXT("M_Params"), TEXT("/Game/MI_Root"), "the content root itself"},
		{TEXT("MI_RootSlash"), TEXT("/Game/"), TEXT("M_Params"), TEXT("/Game/MI_RootSlash"), "the root with its slash"},
		{TEXT("MI_Lower"), TEXT("/game/Materials"), TEXT("M_Params"), TEXT("/Game/Materials/MI_Lower"), "the scope ignores case; the content root is spelled as it is"},
		{TEXT("MI_Slash"), TEXT("/Game/Materials/"), TEXT("M_Params"), TEXT("/Game/Materials/MI_Slash"), "one trailing slash is dropped"},
		{TEXT("MI_OfInstance"), TEXT("/Game/Materials"), TEXT("/Game/Tests/MI_Params"), TEXT("/Game/Materials/MI_OfInstance"), "an instance as parent"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		// Registered before the request, so the package is cleaned up even if an assertion ends
		// the test early.
		ForgetPackageAfterTest(Case.Package);
		const TSharedPtr<FJsonObject> Reply = Data("/api/v1/create_material_instance",
			FString::Printf(TEXT(R"({"name":"%s","path":"%s","parent":"%s"})"), Case.Name, Case.Path, Case.Parent));
		// An object path is the package path, a dot and the asset name: /Game/MI_Root.MI_Root.
		const FString ObjectPath = FString(Case.Package) + TEXT(".") + Case.Name;
		EXPECT_EQ(Reply->GetStringField(TEXT("asset_path")), ObjectPath);
		UMaterialInstanceConstant* Created = FindObject<UMaterialInstanceConstant>(nullptr, *ObjectPath);
		ASSERT_NE(Created, nullptr);
		EXPECT_EQ(Reply->GetStringField(TEXT("parent")), Created->Parent->GetPathName());
		// Undo records changes of objects with this flag, so without it later overrides on the new
		// instance could not be undone.
		EXPECT_TRUE(Created->HasAnyFlags(RF_Transactional));
		EXPECT_TRUE(Created->GetOutermost()->IsDirty()) << "made, not saved";
		EXPECT_FALSE(FPaths::FileExists(Project.PackageFile(FString(TEXT("/Game")) + FString(Case.Package).RightChop(5))));
	}
	// The new instance hangs below MI_Params itself; its parent was not flattened to the base
	// material.
	EXPECT_EQ(FindObject<UMaterialInstanceConstant>(nullptr, TEXT("/Game/Materials/MI_OfInstance.MI_OfInstance"))->Parent, Instance);
}

// Beside each refusal's text this pins the order of the checks, using rows that break two rules at
// once, and shows that an existing asset survives the attempt.
TEST_F(MaterialInstanceToolsTest, CreateRefusesBadRequestsInOrderAndNeverReplacesAnAsset)
{
	// An override on the unsaved MI_Params serves as a mark: an instance made in its place would
	// not have it.
	FScalarParameterValue Override;
	Override.ParameterInfo = FMaterialParameterInfo(TEXT("Rough"));
	Override.ParameterValue = 0.125f;
	Instance->ScalarParameterValues.Add(Override);
	// A second instance is saved and then unloaded, so the existence test has to find it on disk
	// and not in memory.
	UMaterialInstanceConstant* Saved = MakeAsset<UMaterialInstanceConstant>(TEXT("MI_Saved"));
	Saved->SetParentEditorOnly(Material);
	ASSERT_TRUE(SaveTestAsset(Material));
	ASSERT_TRUE(SaveTestAsset(Saved));
	UnloadTestPackage(TEXT("/Game/Tests/MI_Saved"));
	struct FCase
	{
		const TCHAR* Body;
		const TCHAR* Code;
		const TCHAR* Message;
		// Null means that the suggestions are not looked at for this row, not that there must be
		// none.
		const TCHAR* Suggestion;
		const char* Why;
	};
	// /Engine/Materials together with M_Nowhere must report the scope, and the taken name
	// MI_Params together with M_Nowhere must report the parent. Moving either check in the handler
	// changes which error these rows get.
	const FCase Cases[] = {
		{TEXT("[]"), TEXT("INVALID_JSON"), TEXT("Request body must be valid JSON"), nullptr, "not an object"},
		{TEXT(R"({"path":"/Game/M","parent":"M_Params"})"), TEXT("MISSING_FIELD"), TEXT("'name' is required"), nullptr, "no name"},
		{TEXT(R"({"name":"MI_X","path":"","parent":"M_Params"})"), TEXT("MISSING_FIELD"), TEXT("'path' (destination folder, e.g. /Game/Materials) is required"),
			nullptr, "an empty path"},
		{TEXT(R"({"name":"MI_X","path":"/Game/M"})"), TEXT("MISSING_FIELD"), TEXT("'parent' (the material/instance to inherit from) is required"), nullptr,
			"no parent"},
		{TEXT(R"({"name":"MI_X","path":"/Engine/Materials","parent":"M_Nowhere"})"), TEXT("OUT_OF_SCOPE"),
			TEXT("path must be inside /Game/ (got '/Engine/Materials')"), TEXT("New assets can only be created under /Game/"), "the scope before the parent"},
		{TEXT(R"({"name":"MI_X","path":"Game/Materials","parent":"M_Params"})"), TEXT("OUT_OF_SCOPE"), TEXT("path must be inside /Game/ (got 'Game/Materials')"),
			TEXT("New assets can only be created under /Game/"), "no leading slash"},
		{TEXT(R"({"name":"MI_X","path":"/Game/../X","parent":"M_Params"})"), TEXT("OUT_OF_SCOPE"), TEXT("path must be inside /Game/ (got '/Game/../X')"),
			TEXT("New assets can only be created under /Game/"), "a folder that climbs out of the content"},
		{TEXT(R"({"name":"MI X.Y","path":"/Game/Materials","parent":"M_Params"})"), TEXT("INVALID_NAME"), TEXT("Invalid asset name 'MI X.Y'"), nullptr,
			"a name no asset may carry"},
		{TEXT(R"({"name":"None","path":"/Game/Materials","parent":"M_Params"})"), TEXT("INVALID_NAME"), TEXT("Invalid asset name 'None'"), nullptr,
			"the empty name"},
		{TEXT(R"({"name":"MI_Params","path":"/Game/Tests","parent":"M_Nowhere"})"), TEXT("PARENT_NOT_FOUND"), TEXT("Parent material not found: M_Nowhere"),
			TEXT("Use search_assets to find the parent material's path"), "the parent before the existence test"},
		{TEXT(R"({"name":"MI_Params","path":"/Game/Tests/","parent":"M_Params"})"), TEXT("ASSET_ALREADY_EXISTS"),
			TEXT("Asset already exists at '/Game/Tests/MI_Params'"), TEXT("Use a different name or path"), "an unsaved instance in memory"},
		{TEXT(R"({"name":"MI_Saved","path":"/Game/Tests","parent":"M_Params"})"), TEXT("ASSET_ALREADY_EXISTS"),
			TEXT("Asset already exists at '/Game/Tests/MI_Saved'"), TEXT("Use a different name or path"), "a saved instance on disk"},
	};
	const int32 UndoSteps = GEditor->Trans->GetQueueLength();
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		const TSharedPtr<FJsonObject> Envelope = Post("/api/v1/create_material_instance", Case.Body);
		EXPECT_FALSE(Envelope->GetBoolField(TEXT("success")));
		const TSharedPtr<FJsonObject> Error = Envelope->GetObjectField(TEXT("error"));
		EXPECT_EQ(Error->GetStringField(TEXT("error_code")), Case.Code);
		EXPECT_EQ(Error->GetStringField(TEXT("message")), Case.Message);
		if (Case.Suggestion)
		{
			ASSERT_EQ(Error->GetArrayField(TEXT("suggestions")).Num(), 1);
			EXPECT_EQ(Error->GetArrayField(TEXT("suggestions"))[0]->AsString(), Case.Suggestion);
		}
	}
	EXPECT_EQ(GEditor->Trans->GetQueueLength(), UndoSteps) << "no undo step";
	// Compared by pointer, so another object of the same name and path would not pass.
	EXPECT_EQ(FindObject<UMaterialInstanceConstant>(nullptr, TEXT("/Game/Tests/MI_Params.MI_Params")), Instance) << "the unsaved instance is kept";
	ASSERT_EQ(Instance->ScalarParameterValues.Num(), 1);
	EXPECT_EQ(Instance->ScalarParameterValues[0].ParameterValue, 0.125f);
	// The folder sent as Game/Materials was refused and not quietly completed to /Game/Materials.
	EXPECT_EQ(FindObject<UObject>(nullptr, TEXT("/Game/Materials/MI_X.MI_X")), nullptr);
}
