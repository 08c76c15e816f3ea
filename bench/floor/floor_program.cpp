// The driver's floor: the smallest SDL2 + OpenGL 3.3 program that draws about as many triangles
// as a match frame (a ground that fills the view and 29 spheres, one draw call each) and waits for
// the driver every frame. One JSON line of its figures, in the shape `velkor play --stats` gives.
//   velkor_floor WIDTH HEIGHT FRAMES
#include "core/util/percentile.h"
#include "core/util/process_memory.h"
#include "core/util/program_start.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kSpheres = 29;

const char* const kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
uniform mat4 viewProjection;
uniform mat4 model;
out vec3 worldNormal;
void main() {
    worldNormal = mat3(model) * normal;
    gl_Position = viewProjection * model * vec4(position, 1.0);
})";

const char* const kFragmentShader = R"(#version 330 core
in vec3 worldNormal;
out vec4 colour;
void main() {
    float light = max(dot(normalize(worldNormal), normalize(vec3(0.3, 1.0, 0.2))), 0.0);
    colour = vec4(vec3(0.8, 0.8, 0.9) * (0.3 + 0.7 * light), 1.0);
})";

struct Mesh {
    GLuint vao = 0, buffer = 0;
    GLsizei vertices = 0;
};

// Interleaved position and normal, three vertices a triangle.
Mesh Upload(const std::vector<float>& data) {
    Mesh m;
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.buffer);
    glBindBuffer(GL_ARRAY_BUFFER, m.buffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    m.vertices = GLsizei(data.size() / 6);
    return m;
}

void Put(std::vector<float>& out, glm::vec3 p, glm::vec3 n) { out.insert(out.end(), {p.x, p.y, p.z, n.x, n.y, n.z}); }

// 8 bands of 10 slices: 160 triangles.
std::vector<float> Sphere(float radius) {
    constexpr int kBands = 8, kSlices = 10;
    const auto at = [](int band, int slice) {
        const float theta = float(band) / kBands * 3.14159265f, phi = float(slice) / kSlices * 6.2831853f;
        return glm::vec3(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
    };
    std::vector<float> out;
    for (int b = 0; b < kBands; ++b)
        for (int s = 0; s < kSlices; ++s) {
            const glm::vec3 corners[4] = {at(b, s), at(b + 1, s), at(b + 1, s + 1), at(b, s + 1)};
            for (int i : {0, 1, 2, 0, 2, 3}) Put(out, corners[i] * radius, corners[i]);
        }
    return out;
}

std::vector<float> Ground(float half) {
    std::vector<float> out;
    const glm::vec3 corners[4] = {{-half, 0, -half}, {half, 0, -half}, {half, 0, half}, {-half, 0, half}};
    for (int i : {0, 1, 2, 0, 2, 3}) Put(out, corners[i], {0, 1, 0});
    return out;
}

GLuint Program() {
    const auto compile = [](GLenum kind, const char* source) {
        const GLuint shader = glCreateShader(kind);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        return shader;
    };
    const GLuint program = glCreateProgram();
    glAttachShader(program, compile(GL_VERTEX_SHADER, kVertexShader));
    glAttachShader(program, compile(GL_FRAGMENT_SHADER, kFragmentShader));
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    return linked ? program : 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: velkor_floor WIDTH HEIGHT FRAMES\n");
        return 2;
    }
    const int width = std::atoi(argv[1]), height = std::atoi(argv[2]), frames = std::atoi(argv[3]);
    if (width <= 0 || height <= 0 || frames <= 0 || width > 8192 || height > 8192) {
        std::fprintf(stderr, "velkor_floor: the size and the frames must be positive\n");
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "velkor_floor: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, SDL_WINDOW_OPENGL);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    const GLuint program = context ? Program() : 0;
    if (!program) {
        std::fprintf(stderr, "velkor_floor: no OpenGL 3.3 program: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetSwapInterval(0);
    std::vector<Mesh> meshes{Upload(Ground(200.0f))};
    const auto sphere = Sphere(2.5f);
    for (int i = 0; i < kSpheres; ++i) meshes.push_back(Upload(sphere));
    glm::mat4 viewProjection = glm::perspective(glm::radians(60.0f), float(width) / float(height), 0.5f, 500.0f) *
                               glm::lookAt(glm::vec3(0, 40, -20), glm::vec3(0, 0, 0), glm::vec3(0, 1, 0));
    glEnable(GL_DEPTH_TEST);
    glViewport(0, 0, width, height);
    glUseProgram(program);
    glUniformMatrix4fv(glGetUniformLocation(program, "viewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    const GLint model = glGetUniformLocation(program, "model");

    std::vector<double> frameMs;
    double firstFrameMs = 0.0;
    long triangles = 0;
    for (int f = 0; f < frames; ++f) {
        const auto start = std::chrono::steady_clock::now();
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
        glClearColor(0.05f, 0.06f, 0.1f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        triangles = 0;
        for (std::size_t i = 0; i < meshes.size(); ++i) {
            const glm::vec3 at = i == 0 ? glm::vec3(0, -3, 0) : glm::vec3(float(i % 6) * 7.0f - 17.5f, 0.0f, float(i / 6) * 7.0f - 14.0f);
            glUniformMatrix4fv(model, 1, GL_FALSE, glm::value_ptr(glm::translate(glm::mat4(1.0f), at)));
            glBindVertexArray(meshes[i].vao);
            glDrawArrays(GL_TRIANGLES, 0, meshes[i].vertices);
            triangles += meshes[i].vertices / 3;
        }
        glFinish();
        SDL_GL_SwapWindow(window);
        if (f == 0) firstFrameMs = Velkor::MsSinceProgramStart();
        frameMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::printf("{\"frames\":%d,\"medianMs\":%.2f,\"firstFrameMs\":%.2f,\"peakMiB\":%.1f,\"triangles\":%ld,\"drawCalls\":%zu}\n", frames,
                Velkor::Percentile(frameMs, 0.5).value_or(0.0), firstFrameMs, Velkor::ReadProcessMemory().peakMiB, triangles, meshes.size());
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
