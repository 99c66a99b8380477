#include "LoopbackHttp.h"
#include "GameThreadPump.h"

// OpenSSL names a type UI, which the engine's reflection keywords already use as a namespace.
#define UI UI_ST
#include <httplib.h>
#undef UI

#include <arpa/inet.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <future>
#include <netinet/in.h>
#include <random>
#include <string>
#include <sys/file.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
	template <typename WorkType>
	auto RunWhilePumping(WorkType&& Work)
	{
		auto Future = std::async(std::launch::async, std::forward<WorkType>(Work));
		PumpGameThreadUntil([&Future] { return Future.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 150000);
		return Future.get();
	}

	sockaddr_in LoopbackAddress(uint32 Port)
	{
		sockaddr_in Address{};
		Address.sin_family = AF_INET;
		Address.sin_port = htons(static_cast<uint16_t>(Port));
		Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		return Address;
	}

	// Tests run in parallel processes, and a port found free is bound by its test only later (often after a module
	// has started). A lock held on a file named after the port for the rest of the process keeps every other test
	// process from handing the same port out in between; the system drops the lock when the process ends, however
	// it ends.
	bool ReservePortForThisProcess(uint32 Port)
	{
		std::error_code Ignored;
		const std::filesystem::path Folder = std::filesystem::temp_directory_path() / "orlix-test-ports";
		std::filesystem::create_directories(Folder, Ignored);
		const std::string LockPath = (Folder / std::to_string(Port)).string();
		const int LockFile = open(LockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
		if (LockFile < 0)
		{
			return false;
		}
		if (flock(LockFile, LOCK_EX | LOCK_NB) != 0)
		{
			close(LockFile);
			return false;
		}
		return true;
	}

	FLoopbackReply ToReply(const httplib::Result& Result)
	{
		FLoopbackReply Reply;
		if (Result)
		{
			Reply.Status = Result->status;
			Reply.Body = Result->body;
			Reply.ContentType = Result->get_header_value("Content-Type");
		}
		return Reply;
	}

	// The library's five-second read and write limits would take a heavy request of a sanitizer build on a busy
	// machine for a dead server; the limit is only a guard against one that never answers.
	void ConfigureLoopbackClient(httplib::Client& Client)
	{
		Client.set_tcp_nodelay(true);
		Client.set_read_timeout(120, 0);
		Client.set_write_timeout(120, 0);
	}

	httplib::Headers ToHeaders(const FLoopbackHttpClient::FHeaders& Headers)
	{
		return httplib::Headers(Headers.begin(), Headers.end());
	}
}

uint32 FindFreeLoopbackPort()
{
	// A port the kernel picked (bind to 0) lies in its ephemeral range, from which it also takes the source port of
	// every outgoing connection: on a machine busy with loopback traffic, such a port can be taken between this
	// call and the test's own bind. Ports below that range are only ever taken by an explicit bind.
	uint32 EphemeralStart = 32768;
	std::ifstream("/proc/sys/net/ipv4/ip_local_port_range") >> EphemeralStart;
	const uint32 Lowest = 10000;
	const uint32 Highest = FMath::Max(EphemeralStart, Lowest + 1000) - 1;
	thread_local std::mt19937 Random(std::random_device{}());
	std::uniform_int_distribution<uint32> Pick(Lowest, Highest);
	for (int32 Attempt = 0; Attempt < 1000; ++Attempt)
	{
		const uint32 Port = Pick(Random);
		const int Socket = socket(AF_INET, SOCK_STREAM, 0);
		const sockaddr_in Address = LoopbackAddress(Port);
		const bool bFree = bind(Socket, reinterpret_cast<const sockaddr*>(&Address), sizeof(Address)) == 0;
		close(Socket);
		if (bFree && ReservePortForThisProcess(Port))
		{
			return Port;
		}
	}
	return 0;
}

FLoopbackReply FLoopbackHttpClient::Get(const std::string& Path, const FHeaders& Headers) const
{
	return RunWhilePumping([this, Path, Headers] {
		httplib::Client Client("127.0.0.1", static_cast<int>(Port));
		ConfigureLoopbackClient(Client);
		return ToReply(Client.Get(Path, ToHeaders(Headers)));
	});
}

FLoopbackReply FLoopbackHttpClient::GetHeaders(const std::string& Path, const FHeaders& Headers) const
{
	return RunWhilePumping([this, Path, Headers] {
		httplib::Client Client("127.0.0.1", static_cast<int>(Port));
		ConfigureLoopbackClient(Client);
		FLoopbackReply Reply;
		// Returning false from the response handler ends the request once the head is read.
		Client.Get(Path, ToHeaders(Headers), [&Reply](const httplib::Response& Response) {
			Reply.Status = Response.status;
			Reply.ContentType = Response.get_header_value("Content-Type");
			if (Response.has_header("Content-Length"))
			{
				Reply.ContentLength = std::stoll(Response.get_header_value("Content-Length"));
			}
			return false;
		}, [](const char*, size_t) { return false; });
		return Reply;
	});
}

FLoopbackReply FLoopbackHttpClient::Post(const std::string& Path, const std::string& Body, const FHeaders& Headers) const
{
	return RunWhilePumping([this, Path, Body, Headers] {
		httplib::Client Client("127.0.0.1", static_cast<int>(Port));
		ConfigureLoopbackClient(Client);
		return ToReply(Client.Post(Path, ToHeaders(Headers), Body, "application/json"));
	});
}

std::string FLoopbackHttpClient::SendRaw(const std::string& Raw) const
{
	return RunWhilePumping([this, Raw] {
		const int Socket = socket(AF_INET, SOCK_STREAM, 0);
		const sockaddr_in Address = LoopbackAddress(Port);
		std::string Received;
		if (connect(Socket, reinterpret_cast<const sockaddr*>(&Address), sizeof(Address)) == 0)
		{
			timeval Timeout{120, 0};
			setsockopt(Socket, SOL_SOCKET, SO_RCVTIMEO, &Timeout, sizeof(Timeout));
			send(Socket, Raw.data(), Raw.size(), MSG_NOSIGNAL);
			char Buffer[4096];
			for (ssize_t Count; (Count = recv(Socket, Buffer, sizeof(Buffer), 0)) > 0;)
			{
				Received.append(Buffer, static_cast<size_t>(Count));
			}
		}
		close(Socket);
		return Received;
	});
}
