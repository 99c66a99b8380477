// orlix-e2e-services: the product backend and the model service of the chat panel's end-to-end scenario, on free
// loopback ports in one process. Prints {"backend": <origin>, "models": <base URL>} as its first line, then reads
// commands from its standard input until it closes: "release" lets the held model reply go and answers "released".
// With --demo the model answers every message (up to DemoRuns of them) with the same small edit instead of the
// scenario's turns, for trying the agent by hand (scripts/try-agent.sh).

#include "MockBackend.h"
#include "MockModelService.h"

#include <cstdio>
#include <iostream>
#include <string>

namespace
{
	// The print node the agent adds to the door's event graph.
	const char* const EndToEndPrintNodeT3D =
		"Begin Object Class=/Script/BlueprintGraph.K2Node_CallFunction Name=\\\"K2Node_CallFunction_40\\\"\\n"
		"   FunctionReference=(MemberParent=\\\"/Script/CoreUObject.Class'/Script/Engine.KismetSystemLibrary'\\\",MemberName=\\\"PrintString\\\")\\n"
		"   NodeGuid=GUID_print\\n"
		"End Object\\n";

	// Device sign-in claimed at the first poll; the stored sign-in is then confirmed. Update checks find no feed.
	void ProgramBackend(FMockBackend& Backend)
	{
		Backend.SetRoute("POST", "/auth/plugin/start",
			{200, R"({"verification_url":"https://orlix.example/device","code":"E2E-4821","confirm_number":"42","expires_in_seconds":600,)"
				  R"("poll_interval_seconds":1})"});
		Backend.SetRoute("POST", "/auth/plugin/poll",
			{200, R"({"status":"claimed","token":"e2e-session","user":{"id":"u-1","email":"dev@example.com","display_name":"Dev"}})"});
		Backend.SetRoute("GET", "/auth/plugin/me", {200, R"({"user":{"id":"u-1","email":"dev@example.com"}})"});
	}

	// The model's turns in the order the scenario asks for them.
	void ProgramModels(FMockModelService& Models)
	{
		using namespace MockModelReplies;
		// First run: streamed text and a question, then the node, then the summary.
		Models.Enqueue({200, "text/event-stream",
			FAnthropicStream()
				.Text("Looking at BP_Door now. ")
				.Text("I can add a print when the door opens.")
				.ToolUse("ask-1", "ask_user", R"({"questions":[{"question":"Which text should the door print?","options":["Hello","Welcome"]}]})")
				.Finish("tool_use")});
		Models.Enqueue(AnthropicToolCall("write-1", "write_blueprint",
			std::string(R"({"blueprint":"/Game/Blueprints/BP_Door","graph":"EventGraph","t3d":")") + EndToEndPrintNodeT3D + "\"}"));
		// The summary's first attempt is cut after its text and retried.
		const std::string CutSummary = AnthropicText("Adding the print, a first attempt cut short").Body;
		Models.Enqueue({200, "text/event-stream", CutSummary, static_cast<long>(CutSummary.find("content_block_stop"))});
		Models.Enqueue(AnthropicText("Added a Print String node to BP_Door."));
		// Second run: held until the harness has queued a message behind it.
		FMockModelReply Held = AnthropicText("The second run is done.");
		Held.bHold = true;
		Models.Enqueue(Held);
		// The queued message's own run.
		Models.Enqueue(AnthropicText("Handled the queued message."));
		// Fourth run: a Print String inserted after the door's Branch, whose output led to the door's own Print String.
		Models.Enqueue(AnthropicToolCall("insert-1", "insert_node",
			R"({"blueprint":"/Game/Blueprints/BP_Door","node":"Print String","connect_from":{"node":"K2Node_IfThenElse_0","pin":"then"}})"));
		Models.Enqueue(AnthropicText("Inserted a Print String after the Branch."));
	}

	// The demo's model: each message gets a Print String node added to the door's event graph, then a summary.
	constexpr int DemoRuns = 50;

	void ProgramDemoModels(FMockModelService& Models)
	{
		using namespace MockModelReplies;
		for (int Run = 0; Run < DemoRuns; ++Run)
		{
			Models.Enqueue({200, "text/event-stream",
				FAnthropicStream()
					.Text("This is the demo model: whatever you ask, it adds a Print String node to BP_Door's event graph.")
					.ToolUse("demo-" + std::to_string(Run), "write_blueprint",
						std::string(R"({"blueprint":"/Game/Blueprints/BP_Door","graph":"EventGraph","t3d":")") + EndToEndPrintNodeT3D + "\"}")
					.Finish("tool_use")});
			Models.Enqueue(AnthropicText("Added a Print String node to BP_Door. Accept or reject the change in the review banner."));
		}
	}
}

int main(int ArgCount, char** Args)
{
	const bool bDemo = ArgCount > 1 && std::string(Args[1]) == "--demo";
	FMockBackend Backend;
	FMockModelService Models;
	ProgramBackend(Backend);
	if (bDemo)
	{
		ProgramDemoModels(Models);
	}
	else
	{
		ProgramModels(Models);
	}
	std::printf("{\"backend\":\"%s\",\"models\":\"%s\"}\n", Backend.GetOrigin().c_str(), Models.GetBaseUrl().c_str());
	std::fflush(stdout);

	std::string Command;
	while (std::getline(std::cin, Command))
	{
		if (Command == "release")
		{
			Models.WaitUntilHeld(60000);
			Models.ReleaseHeld();
			std::printf("released\n");
			std::fflush(stdout);
		}
	}
	Models.ReleaseHeld();
	Backend.Stop();
	return 0;
}
