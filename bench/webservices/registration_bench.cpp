// What registering the web-service units costs at load: reading the
// catalogue texts and registering every interface, operation and type, on
// fresh registries each round. Prints figures; never fails.
#include "webservices/registration.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

// Measures the process's own registration once, then repeats the work on local registries to get
// medians.
int main(int argc, char** argv) {
    using clock = std::chrono::steady_clock;
    // Text that is not a number reads as 0 and is raised to 1, so the medians always have a value
    // to pick.
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;
    const auto ms = [](clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };

    // Comes before the rounds, so its figure is not helped by work they have already done.
    webservices::registerAtLoad();
    const auto atLoad = webservices::registrationCost();
    std::printf("first registration in this process (as at module load): %.3f ms on the clock, %.3f ms processor\n",
                ms(atLoad.elapsed), ms(atLoad.processor));

    std::vector<double> reading, registering;
    std::size_t classes = 0, infos = 0, itemNames = 0, methods = 0;
    for (int i = 0; i < rounds; ++i) {
        const auto t0 = clock::now();
        // The catalogue and both registries are destroyed at the end of the round, after t2, so
        // tearing them down is not timed.
        const webservices::Catalogue catalogue(webservices::NamespaceRoots{});
        const auto t1 = clock::now();
        soap::InvokableRegistry interfaces;
        soap::RemotableRegistry types;
        webservices::registerCatalogue(catalogue, interfaces, types);
        const auto t2 = clock::now();
        reading.push_back(ms(t1 - t0));
        registering.push_back(ms(t2 - t1));
        // The counts are overwritten each round rather than added up; methods is a sum, so it
        // restarts from 0.
        classes = types.classes().size();
        infos = types.infos().size();
        itemNames = types.externalPropNames().size();
        methods = 0;
        for (const auto& e : interfaces.interfaces()) methods += e.methods.size();
    }
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    // The total is the sum of the two medians, not the median of each round's total.
    std::printf("%d rounds, median: reading the catalogue %.3f ms, registering %.3f ms, total %.3f ms\n", rounds,
                median(reading), median(registering), median(reading) + median(registering));
    std::printf("registered: %zu classes, %zu enumerations and array types, %zu item names, %zu operations\n", classes,
                infos, itemNames, methods);
    return 0;
}
