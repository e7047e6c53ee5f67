/*
 * Registers the timeserver subcommand, whose action starts a loopback server, prints its address
 * and sleeps until SIGINT or SIGTERM arrives.
 */
#include <csignal>
#include <cstdio>
#include <memory>

#include <CLI/CLI.hpp>

#include "cli/Commands.h"
#include "engine/TimeServer.h"

namespace cli {

Command AddTimeServerCommand(CLI::App& app) {
    auto port = std::make_shared<int>(8080);
    auto* sub = app.add_subcommand("timeserver", "Serve the internet time on loopback until interrupted");
    sub->add_option("--port", *port, "port on 127.0.0.1 (0 picks a free one)")->check(CLI::Range(0, 65535));
    return {sub, [port]() {
                // Wait for Ctrl-C or a stop request on this thread while the server answers on its own.
                sigset_t signals;
                sigemptyset(&signals);
                sigaddset(&signals, SIGINT);
                sigaddset(&signals, SIGTERM);
                // Must come before the server starts: new threads inherit the mask, so the signals
                // stay pending for sigwait instead of ending the process.
                pthread_sigmask(SIG_BLOCK, &signals, nullptr);

                engine::TimeServer server;
                if (!server.Start(*port)) {
                    std::fprintf(stderr, "orefall timeserver: cannot listen on 127.0.0.1:%d\n", *port);
                    return 1;
                }
                std::printf("time server on http://127.0.0.1:%d/index.php?index=get_time (Ctrl-C stops it)\n",
                            server.Port());
                // Output to a pipe is buffered, so without this a waiting reader would not see the
                // address.
                std::fflush(stdout);
                int received = 0;
                sigwait(&signals, &received);
                server.Stop();
                return 0;
            }};
}

} // namespace cli
