// A recorder of one drawn frame's OpenGL work, for a benchmark's raw-GL loop: every fixed-function call the game
// makes goes through the wrappers below (the program links with -Wl,--wrap=glName for each), which pass it on and,
// while recording, note the primitives with their vertices already transformed to clip space and the state changes
// between them. Replay() then draws the same primitives with the same textures, blending and copies, the vertices
// from plain arrays under identity matrices, and each state change only where it changes something.
// Included by one benchmark program only: it defines the wrappers.
#pragma once

#include <GL/gl.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

extern "C" {
// Under --wrap, GNU ld binds __real_glName to the library function and plain glName calls to
// __wrap_glName. Replay calls the __real_ forms, so its draws are not recorded again.
void __real_glBegin(GLenum mode);
void __real_glEnd();
void __real_glVertex2d(GLdouble x, GLdouble y);
void __real_glVertex2f(GLfloat x, GLfloat y);
void __real_glTexCoord2d(GLdouble s, GLdouble t);
void __real_glTexCoord2f(GLfloat s, GLfloat t);
void __real_glColor3d(GLdouble r, GLdouble g, GLdouble b);
void __real_glColor3ub(GLubyte r, GLubyte g, GLubyte b);
void __real_glColor4d(GLdouble r, GLdouble g, GLdouble b, GLdouble a);
void __real_glColor4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a);
void __real_glColor4fv(const GLfloat* v);
void __real_glColor4ub(GLubyte r, GLubyte g, GLubyte b, GLubyte a);
void __real_glBindTexture(GLenum target, GLuint texture);
void __real_glBlendFunc(GLenum source, GLenum destination);
void __real_glTexEnvi(GLenum target, GLenum name, GLint value);
void __real_glTexEnvf(GLenum target, GLenum name, GLfloat value);
void __real_glEnable(GLenum capability);
void __real_glDisable(GLenum capability);
void __real_glScissor(GLint x, GLint y, GLsizei width, GLsizei height);
void __real_glMatrixMode(GLenum mode);
void __real_glLoadIdentity();
void __real_glPushMatrix();
void __real_glPopMatrix();
void __real_glTranslated(GLdouble x, GLdouble y, GLdouble z);
void __real_glRotated(GLdouble angle, GLdouble x, GLdouble y, GLdouble z);
void __real_glScaled(GLdouble x, GLdouble y, GLdouble z);
void __real_glOrtho(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble near, GLdouble far);
void __real_glEnableClientState(GLenum array);
void __real_glDisableClientState(GLenum array);
void __real_glVertexPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer);
void __real_glTexCoordPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer);
void __real_glColorPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer);
void __real_glDrawArrays(GLenum mode, GLint first, GLsizei count);
void __real_glCopyTexSubImage2D(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLint x, GLint y,
                                GLsizei width, GLsizei height);
void __real_glPushAttrib(GLbitfield mask);
void __real_glPopAttrib();
}

// Used as one instance through Instance(). Begin snapshots the context, the wrappers feed
// primitives, matrices and state changes while recording, End stops, and Replay or Count read the
// result. The matrix stacks mirror the game's only from Begin on.
class GLFrameRecorder {
public:
    // One vertex in clip space with its texture coordinate and colour. Replay uses the array
    // directly as interleaved arrays with stride sizeof(Vertex).
    struct Vertex {
        float x, y, z, w;
        float s, t;
        float rgba[4];
    };
    enum class Kind : uint8_t { Enable, Disable, Bind, Blend, TexEnvi, TexEnvf, Scissor, Primitive, Copy, PushAttrib, PopAttrib };
    // a and b hold the enum arguments (capability, target, blend factors, or the primitive mode).
    // i holds integer arguments: a scissor box in 0..3, a copy in 0..6, a tex env value in 0.
    // first and count index vertices.
    struct Command {
        Kind kind;
        GLenum a = 0, b = 0;
        GLint i[8] = {};
        float f = 0.0f;
        uint32_t first = 0, count = 0;
    };
    // What a frame held, for the report.
    struct Totals {
        uint32_t primitives = 0, vertices = 0, binds = 0, blendChanges = 0, copies = 0;
        // The pixels the quads and triangles cover, overlaps counted each time.
        double pixels = 0.0;
    };

    static GLFrameRecorder& Instance()
    {
        static GLFrameRecorder recorder;
        return recorder;
    }

    // Starts a recording from the context's present matrices and state.
    void Begin()
    {
        commands.clear();
        vertices.clear();
        GLint mode = GL_MODELVIEW;
        glGetIntegerv(GL_MATRIX_MODE, &mode);
        matrixMode = static_cast<GLenum>(mode);
        // Each stack is reset to one entry holding the context's current top. Deeper entries of
        // the real stacks are not read, and Pop never removes the last entry.
        modelview.assign(1, {});
        projection.assign(1, {});
        glGetDoublev(GL_MODELVIEW_MATRIX, modelview.back().m);
        glGetDoublev(GL_PROJECTION_MATRIX, projection.back().m);
        float colour[4];
        glGetFloatv(GL_CURRENT_COLOR, colour);
        std::memcpy(current.rgba, colour, sizeof(colour));
        for (GLenum capability : {GLenum(GL_BLEND), GLenum(GL_TEXTURE_2D), GLenum(GL_SCISSOR_TEST)})
            Add({glIsEnabled(capability) ? Kind::Enable : Kind::Disable, capability});
        GLint value[4] = {};
        glGetIntegerv(GL_TEXTURE_BINDING_2D, value);
        Add({Kind::Bind, GL_TEXTURE_2D, static_cast<GLenum>(value[0])});
        GLint source = GL_ONE, destination = GL_ZERO;
        glGetIntegerv(GL_BLEND_SRC, &source);
        glGetIntegerv(GL_BLEND_DST, &destination);
        Add({Kind::Blend, static_cast<GLenum>(source), static_cast<GLenum>(destination)});
        glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, value);
        Command env {Kind::TexEnvi, GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE};
        env.i[0] = value[0];
        Add(env);
        glGetIntegerv(GL_SCISSOR_BOX, value);
        Command box {Kind::Scissor};
        std::memcpy(box.i, value, sizeof(value));
        Add(box);
        recording = true;
    }
    void End() { recording = false; }
    [[nodiscard]] bool Recording() const { return recording; }

    // The recorded frame drawn raw.
    void Replay() const
    {
        __real_glMatrixMode(GL_PROJECTION);
        __real_glPushMatrix();
        __real_glLoadIdentity();
        __real_glMatrixMode(GL_MODELVIEW);
        __real_glPushMatrix();
        __real_glLoadIdentity();
        __real_glEnableClientState(GL_VERTEX_ARRAY);
        __real_glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        __real_glEnableClientState(GL_COLOR_ARRAY);
        State state;
        // Every State field starts unknown, so the first command of each kind is always issued.
        for (size_t c = 0; c < commands.size(); ++c) {
            const Command& command = commands[c];
            switch (command.kind) {
            case Kind::Primitive: {
                // Consecutive primitives of one separable mode under one state are one array draw.
                uint32_t count = command.count;
                const bool separable = command.a == GL_QUADS || command.a == GL_TRIANGLES || command.a == GL_LINES
                    || command.a == GL_POINTS;
                // Merges only the same mode with contiguous vertices. For example, quads of 4 at
                // first 0 and first 4 become one draw of 8. A state command in between stops the
                // merge. Strips, fans and loops are never merged, because joining them would
                // connect separate shapes.
                while (separable && c + 1 < commands.size() && commands[c + 1].kind == Kind::Primitive
                       && commands[c + 1].a == command.a && commands[c + 1].first == command.first + count)
                    count += commands[++c].count;
                // The array pointers start at the primitive's first vertex, so the draw begins at
                // index 0.
                const Vertex& first = vertices[command.first];
                __real_glVertexPointer(4, GL_FLOAT, sizeof(Vertex), &first.x);
                __real_glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), &first.s);
                __real_glColorPointer(4, GL_FLOAT, sizeof(Vertex), first.rgba);
                __real_glDrawArrays(command.a, 0, static_cast<GLsizei>(count));
                break;
            }
            case Kind::Enable:
            case Kind::Disable: {
                // Capabilities other than blend, texturing and scissor have no cache entry; they
                // are always issued and never remembered.
                int* known = state.Capability(command.a);
                const int wanted = command.kind == Kind::Enable ? 1 : 0;
                if (known == nullptr || *known != wanted) {
                    (wanted != 0 ? __real_glEnable : __real_glDisable)(command.a);
                    if (known != nullptr)
                        *known = wanted;
                }
                break;
            }
            case Kind::Bind:
                // The target is not compared; only a texture name differing from the last one
                // bound is issued.
                if (state.texture != command.b) {
                    __real_glBindTexture(command.a, command.b);
                    state.texture = command.b;
                }
                break;
            case Kind::Blend:
                if (state.source != command.a || state.destination != command.b) {
                    __real_glBlendFunc(command.a, command.b);
                    state.source = command.a;
                    state.destination = command.b;
                }
                break;
            case Kind::TexEnvi:
                // Only GL_TEXTURE_ENV_MODE is cached; other env parameters are always issued.
                if (command.b != GL_TEXTURE_ENV_MODE || state.environment != command.i[0]) {
                    __real_glTexEnvi(command.a, command.b, command.i[0]);
                    if (command.b == GL_TEXTURE_ENV_MODE)
                        state.environment = command.i[0];
                }
                break;
            case Kind::TexEnvf: __real_glTexEnvf(command.a, command.b, command.f); break;
            case Kind::Scissor: __real_glScissor(command.i[0], command.i[1], command.i[2], command.i[3]); break;
            case Kind::Copy:
                __real_glCopyTexSubImage2D(command.a, command.i[0], command.i[1], command.i[2], command.i[3],
                    command.i[4], command.i[5], command.i[6]);
                break;
            case Kind::PushAttrib: __real_glPushAttrib(command.a); break;
            case Kind::PopAttrib:
                __real_glPopAttrib();
                // After PopAttrib the restored state is unknown, so the cache is reset and the
                // next change of each kind is issued.
                state = State {};
                break;
            }
        }
        __real_glDisableClientState(GL_COLOR_ARRAY);
        __real_glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        __real_glDisableClientState(GL_VERTEX_ARRAY);
        __real_glMatrixMode(GL_PROJECTION);
        __real_glPopMatrix();
        __real_glMatrixMode(GL_MODELVIEW);
        __real_glPopMatrix();
    }

    // Pixels are summed only for quads and triangles, taken in groups of 4 or 3 in order. A quad
    // from (0, 0) to (32, 32) in window space adds 1024.
    [[nodiscard]] Totals Count(double width, double height) const
    {
        Totals totals;
        for (const Command& command : commands) {
            switch (command.kind) {
            case Kind::Primitive:
                ++totals.primitives;
                totals.vertices += command.count;
                if (command.a == GL_QUADS || command.a == GL_TRIANGLES) {
                    const uint32_t corners = command.a == GL_QUADS ? 4 : 3;
                    // Stops once fewer than a full group of corners is left, so trailing vertices
                    // add nothing.
                    for (uint32_t v = command.first; v + corners <= command.first + command.count; v += corners)
                        totals.pixels += Area(&vertices[v], corners, width, height);
                }
                break;
            case Kind::Bind: ++totals.binds; break;
            case Kind::Blend: ++totals.blendChanges; break;
            case Kind::Copy: ++totals.copies; break;
            default: break;
            }
        }
        return totals;
    }

    // The wrappers' side.
    void BeginPrimitive(GLenum mode)
    {
        primitiveMode = mode;
        primitiveFirst = static_cast<uint32_t>(vertices.size());
    }
    void EndPrimitive()
    {
        // A glBegin/glEnd pair with no vertices adds no command.
        const auto count = static_cast<uint32_t>(vertices.size()) - primitiveFirst;
        if (count == 0)
            return;
        Command command {Kind::Primitive, primitiveMode};
        command.first = primitiveFirst;
        command.count = count;
        Add(command);
    }
    // Object (x, y, 0, 1) times the modelview top gives eye space, then times the projection top
    // gives clip space. Both matrices are column-major, so m[12..15] is the translation column.
    // The current texture coordinate and colour are copied in.
    void AddVertex(double x, double y)
    {
        const Matrix& m = modelview.back();
        const Matrix& p = projection.back();
        const double eye[4] = {m.m[0] * x + m.m[4] * y + m.m[12], m.m[1] * x + m.m[5] * y + m.m[13],
                               m.m[2] * x + m.m[6] * y + m.m[14], m.m[3] * x + m.m[7] * y + m.m[15]};
        double clip[4];
        for (int row = 0; row < 4; ++row)
            clip[row] = p.m[row] * eye[0] + p.m[4 + row] * eye[1] + p.m[8 + row] * eye[2] + p.m[12 + row] * eye[3];
        Vertex vertex = current;
        vertex.x = static_cast<float>(clip[0]);
        vertex.y = static_cast<float>(clip[1]);
        vertex.z = static_cast<float>(clip[2]);
        vertex.w = static_cast<float>(clip[3]);
        vertices.push_back(vertex);
    }
    void SetTexCoord(double s, double t)
    {
        current.s = static_cast<float>(s);
        current.t = static_cast<float>(t);
    }
    void SetColour(double r, double g, double b, double a)
    {
        current.rgba[0] = static_cast<float>(r);
        current.rgba[1] = static_cast<float>(g);
        current.rgba[2] = static_cast<float>(b);
        current.rgba[3] = static_cast<float>(a);
    }
    void Add(const Command& command) { commands.push_back(command); }

    // A mode other than modelview or projection, such as GL_TEXTURE, leaves Stack() null, so later
    // matrix calls are ignored by the recorder.
    void MatrixMode(GLenum mode) { matrixMode = mode; }
    void LoadIdentity()
    {
        if (Matrix* m = Top())
            *m = Matrix {};
    }
    void Push()
    {
        if (auto* stack = Stack())
            stack->push_back(stack->back());
    }
    // Never pops the last entry, so Top() always has a matrix to return.
    void Pop()
    {
        if (auto* stack = Stack(); stack != nullptr && stack->size() > 1)
            stack->pop_back();
    }
    // Replaces the top with top times b, both column-major, the same order in which OpenGL applies
    // glMultMatrix. Each b below is written column by column.
    void Multiply(const double (&b)[16])
    {
        Matrix* top = Top();
        if (top == nullptr)
            return;
        Matrix product;
        for (int column = 0; column < 4; ++column)
            for (int row = 0; row < 4; ++row) {
                double sum = 0.0;
                for (int k = 0; k < 4; ++k)
                    sum += top->m[k * 4 + row] * b[column * 4 + k];
                product.m[column * 4 + row] = sum;
            }
        *top = product;
    }
    void Translate(double x, double y, double z)
    {
        // The translation goes in the last column, m[12..14].
        Multiply({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1});
    }
    void Scale(double x, double y, double z) { Multiply({x, 0, 0, 0, 0, y, 0, 0, 0, 0, z, 0, 0, 0, 0, 1}); }
    // The axis is normalised first; a zero-length axis leaves the matrix unchanged.
    void Rotate(double degrees, double x, double y, double z)
    {
        const double length = std::sqrt(x * x + y * y + z * z);
        if (length == 0.0)
            return;
        x /= length;
        y /= length;
        z /= length;
        const double c = std::cos(degrees * M_PI / 180.0);
        const double s = std::sin(degrees * M_PI / 180.0);
        const double k = 1.0 - c;
        Multiply({x * x * k + c, y * x * k + z * s, x * z * k - y * s, 0, x * y * k - z * s, y * y * k + c,
                  y * z * k + x * s, 0, x * z * k + y * s, y * z * k - x * s, z * z * k + c, 0, 0, 0, 0, 1});
    }
    // The matrix glOrtho defines. With 0..1024 across, x = 0 maps to -1 and x = 1024 maps to +1.
    void Ortho(double l, double r, double b, double t, double n, double f)
    {
        Multiply({2 / (r - l), 0, 0, 0, 0, 2 / (t - b), 0, 0, 0, 0, -2 / (f - n), 0, -(r + l) / (r - l),
                  -(t + b) / (t - b), -(f + n) / (f - n), 1});
    }

    // Client arrays as the game set them, read at each array draw.
    struct Array {
        bool enabled = false;
        GLint size = 0;
        GLenum type = 0;
        GLsizei stride = 0;
        const void* pointer = nullptr;
    };
    Array vertexArray, texCoordArray, colourArray;
    // Arrays other than vertex, texture coordinate and colour have no mirror, so their wrappers
    // change nothing here.
    Array* ArrayOf(GLenum array)
    {
        return array == GL_VERTEX_ARRAY ? &vertexArray
            : array == GL_TEXTURE_COORD_ARRAY ? &texCoordArray
            : array == GL_COLOR_ARRAY ? &colourArray
            : nullptr;
    }
    // Turns an array draw into immediate-style vertices. It needs an enabled float vertex array of
    // at least 2 components, or nothing is recorded, though the real draw still happens. Only x
    // and y are read.
    void DrawArrays(GLenum mode, GLint first, GLsizei count)
    {
        if (!vertexArray.enabled || vertexArray.type != GL_FLOAT || vertexArray.size < 2)
            return;
        // current is restored afterwards, so colours and texture coordinates read from the arrays
        // do not carry into later glVertex calls.
        const Vertex saved = current;
        BeginPrimitive(mode);
        for (GLsizei v = first; v < first + count; ++v) {
            if (texCoordArray.enabled && texCoordArray.type == GL_FLOAT) {
                const float* st = Element(texCoordArray, v, 2);
                SetTexCoord(st[0], st[1]);
            }
            if (colourArray.enabled && colourArray.type == GL_FLOAT) {
                const float* c = Element(colourArray, v, colourArray.size);
                // A 3-component colour array gets alpha 1.
                SetColour(c[0], c[1], c[2], colourArray.size > 3 ? c[3] : 1.0f);
            }
            const float* xy = Element(vertexArray, v, vertexArray.size);
            AddVertex(xy[0], xy[1]);
        }
        EndPrimitive();
        current = saved;
    }

private:
    // Column-major 4 x 4, starting as identity.
    struct Matrix {
        double m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    };
    // What the replay last set, so that a change that changes nothing is left out; -1 and ~0 for unknown.
    struct State {
        int blend = -1, texturing = -1, scissor = -1;
        GLenum texture = ~0u, source = ~0u, destination = ~0u;
        GLint environment = -1;
        int* Capability(GLenum capability)
        {
            return capability == GL_BLEND ? &blend
                : capability == GL_TEXTURE_2D ? &texturing
                : capability == GL_SCISSOR_TEST ? &scissor
                : nullptr;
        }
    };

    // A stride of 0 means tightly packed size floats. With size 2 each element is 8 bytes, so
    // index 3 starts at byte 24.
    static const float* Element(const Array& array, GLsizei index, GLint size)
    {
        const GLsizei stride = array.stride != 0 ? array.stride : static_cast<GLsizei>(size * sizeof(float));
        return reinterpret_cast<const float*>(static_cast<const uint8_t*>(array.pointer) + static_cast<size_t>(index) * stride);
    }
    std::vector<Matrix>* Stack()
    {
        return matrixMode == GL_MODELVIEW ? &modelview : matrixMode == GL_PROJECTION ? &projection : nullptr;
    }
    Matrix* Top()
    {
        auto* stack = Stack();
        return stack != nullptr ? &stack->back() : nullptr;
    }
    // The pixels a convex polygon covers on a width x height display (shoelace area of its window-space corners).
    static double Area(const Vertex* q, uint32_t corners, double width, double height)
    {
        double area = 0.0;
        for (uint32_t k = 0; k < corners; ++k) {
            const Vertex& a = q[k];
            const Vertex& b = q[(k + 1) % corners];
            const double ax = (a.x / a.w + 1.0) * width / 2.0, ay = (a.y / a.w + 1.0) * height / 2.0;
            const double bx = (b.x / b.w + 1.0) * width / 2.0, by = (b.y / b.w + 1.0) * height / 2.0;
            area += ax * by - bx * ay;
        }
        return std::fabs(area) / 2.0;
    }

    bool recording = false;
    std::vector<Command> commands;
    std::vector<Vertex> vertices;
    // Holds the texture coordinate and colour copied into each new vertex. Its position starts as
    // (0, 0, 0, 1) and is overwritten per vertex; the colour starts white.
    Vertex current {0, 0, 0, 1, 0, 0, {1, 1, 1, 1}};
    GLenum matrixMode = GL_MODELVIEW;
    GLenum primitiveMode = GL_QUADS;
    uint32_t primitiveFirst = 0;
    std::vector<Matrix> modelview, projection;
};

// The wrappers: pass on, and note while recording.
#define KESTROVA_RECORDER (GLFrameRecorder::Instance())
// Declares recorder in the if's initialiser, so the statement after the macro runs only while
// recording; the real call after it runs either way.
#define KESTROVA_IF_RECORDING if (GLFrameRecorder& recorder = KESTROVA_RECORDER; recorder.Recording())
extern "C" {
// Each wrapper notes the call first, then passes it on unchanged.
void __wrap_glBegin(GLenum mode)
{
    KESTROVA_IF_RECORDING recorder.BeginPrimitive(mode);
    __real_glBegin(mode);
}
void __wrap_glEnd()
{
    KESTROVA_IF_RECORDING recorder.EndPrimitive();
    __real_glEnd();
}
void __wrap_glVertex2d(GLdouble x, GLdouble y)
{
    KESTROVA_IF_RECORDING recorder.AddVertex(x, y);
    __real_glVertex2d(x, y);
}
void __wrap_glVertex2f(GLfloat x, GLfloat y)
{
    KESTROVA_IF_RECORDING recorder.AddVertex(x, y);
    __real_glVertex2f(x, y);
}
void __wrap_glTexCoord2d(GLdouble s, GLdouble t)
{
    KESTROVA_IF_RECORDING recorder.SetTexCoord(s, t);
    __real_glTexCoord2d(s, t);
}
void __wrap_glTexCoord2f(GLfloat s, GLfloat t)
{
    KESTROVA_IF_RECORDING recorder.SetTexCoord(s, t);
    __real_glTexCoord2f(s, t);
}
void __wrap_glColor3d(GLdouble r, GLdouble g, GLdouble b)
{
    KESTROVA_IF_RECORDING recorder.SetColour(r, g, b, 1.0);
    __real_glColor3d(r, g, b);
}
void __wrap_glColor3ub(GLubyte r, GLubyte g, GLubyte b)
{
    // Byte colours are scaled into 0..1 to match the float colours.
    KESTROVA_IF_RECORDING recorder.SetColour(r / 255.0, g / 255.0, b / 255.0, 1.0);
    __real_glColor3ub(r, g, b);
}
void __wrap_glColor4d(GLdouble r, GLdouble g, GLdouble b, GLdouble a)
{
    KESTROVA_IF_RECORDING recorder.SetColour(r, g, b, a);
    __real_glColor4d(r, g, b, a);
}
void __wrap_glColor4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a)
{
    KESTROVA_IF_RECORDING recorder.SetColour(r, g, b, a);
    __real_glColor4f(r, g, b, a);
}
void __wrap_glColor4fv(const GLfloat* v)
{
    KESTROVA_IF_RECORDING recorder.SetColour(v[0], v[1], v[2], v[3]);
    __real_glColor4fv(v);
}
void __wrap_glColor4ub(GLubyte r, GLubyte g, GLubyte b, GLubyte a)
{
    KESTROVA_IF_RECORDING recorder.SetColour(r / 255.0, g / 255.0, b / 255.0, a / 255.0);
    __real_glColor4ub(r, g, b, a);
}
void __wrap_glBindTexture(GLenum target, GLuint texture)
{
    KESTROVA_IF_RECORDING recorder.Add({GLFrameRecorder::Kind::Bind, target, texture});
    __real_glBindTexture(target, texture);
}
void __wrap_glBlendFunc(GLenum source, GLenum destination)
{
    KESTROVA_IF_RECORDING recorder.Add({GLFrameRecorder::Kind::Blend, source, destination});
    __real_glBlendFunc(source, destination);
}
void __wrap_glTexEnvi(GLenum target, GLenum name, GLint value)
{
    KESTROVA_IF_RECORDING
    {
        GLFrameRecorder::Command command {GLFrameRecorder::Kind::TexEnvi, target, name};
        command.i[0] = value;
        recorder.Add(command);
    }
    __real_glTexEnvi(target, name, value);
}
void __wrap_glTexEnvf(GLenum target, GLenum name, GLfloat value)
{
    KESTROVA_IF_RECORDING
    {
        GLFrameRecorder::Command command {GLFrameRecorder::Kind::TexEnvf, target, name};
        command.f = value;
        recorder.Add(command);
    }
    __real_glTexEnvf(target, name, value);
}
void __wrap_glEnable(GLenum capability)
{
    KESTROVA_IF_RECORDING recorder.Add({GLFrameRecorder::Kind::Enable, capability});
    __real_glEnable(capability);
}
void __wrap_glDisable(GLenum capability)
{
    KESTROVA_IF_RECORDING recorder.Add({GLFrameRecorder::Kind::Disable, capability});
    __real_glDisable(capability);
}
void __wrap_glScissor(GLint x, GLint y, GLsizei width, GLsizei height)
{
    KESTROVA_IF_RECORDING
    {
        GLFrameRecorder::Command command {GLFrameRecorder::Kind::Scissor};
        command.i[0] = x;
        command.i[1] = y;
        command.i[2] = width;
        command.i[3] = height;
        recorder.Add(command);
    }
    __real_glScissor(x, y, width, height);
}
void __wrap_glMatrixMode(GLenum mode)
{
    KESTROVA_IF_RECORDING recorder.MatrixMode(mode);
    __real_glMatrixMode(mode);
}
void __wrap_glLoadIdentity()
{
    KESTROVA_IF_RECORDING recorder.LoadIdentity();
    __real_glLoadIdentity();
}
void __wrap_glPushMatrix()
{
    KESTROVA_IF_RECORDING recorder.Push();
    __real_glPushMatrix();
}
void __wrap_glPopMatrix()
{
    KESTROVA_IF_RECORDING recorder.Pop();
    __real_glPopMatrix();
}
void __wrap_glTranslated(GLdouble x, GLdouble y, GLdouble z)
{
    KESTROVA_IF_RECORDING recorder.Translate(x, y, z);
    __real_glTranslated(x, y, z);
}
void __wrap_glRotated(GLdouble angle, GLdouble x, GLdouble y, GLdouble z)
{
    KESTROVA_IF_RECORDING recorder.Rotate(angle, x, y, z);
    __real_glRotated(angle, x, y, z);
}
void __wrap_glScaled(GLdouble x, GLdouble y, GLdouble z)
{
    KESTROVA_IF_RECORDING recorder.Scale(x, y, z);
    __real_glScaled(x, y, z);
}
void __wrap_glOrtho(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble near, GLdouble far)
{
    KESTROVA_IF_RECORDING recorder.Ortho(left, right, bottom, top, near, far);
    __real_glOrtho(left, right, bottom, top, near, far);
}
void __wrap_glEnableClientState(GLenum array)
{
    // Client-array state is mirrored even when not recording, so arrays set before Begin are known
    // at a recorded DrawArrays.
    if (GLFrameRecorder::Array* state = KESTROVA_RECORDER.ArrayOf(array))
        state->enabled = true;
    __real_glEnableClientState(array);
}
void __wrap_glDisableClientState(GLenum array)
{
    if (GLFrameRecorder::Array* state = KESTROVA_RECORDER.ArrayOf(array))
        state->enabled = false;
    __real_glDisableClientState(array);
}
void __wrap_glVertexPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer)
{
    GLFrameRecorder::Array& array = KESTROVA_RECORDER.vertexArray;
    // Keeps the enabled flag and replaces the format and pointer.
    array = {array.enabled, size, type, stride, pointer};
    __real_glVertexPointer(size, type, stride, pointer);
}
void __wrap_glTexCoordPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer)
{
    GLFrameRecorder::Array& array = KESTROVA_RECORDER.texCoordArray;
    array = {array.enabled, size, type, stride, pointer};
    __real_glTexCoordPointer(size, type, stride, pointer);
}
void __wrap_glColorPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer)
{
    GLFrameRecorder::Array& array = KESTROVA_RECORDER.colourArray;
    array = {array.enabled, size, type, stride, pointer};
    __real_glColorPointer(size, type, stride, pointer);
}
void __wrap_glDrawArrays(GLenum mode, GLint first, GLsizei count)
{
    KESTROVA_IF_RECORDING recorder.DrawArrays(mode, first, count);
    __real_glDrawArrays(mode, first, count);
}
void __wrap_glCopyTexSubImage2D(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLint x, GLint y,
                                GLsizei width, GLsizei height)
{
    // Stored in i[0..6] as level, xoffset, yoffset, x, y, width, height, which is the order Replay
    // passes them back.
    KESTROVA_IF_RECORDING
    {
        GLFrameRecorder::Command command {GLFrameRecorder::Kind::Copy, target};
        const GLint values[7] = {level, xoffset, yoffset, x, y, width, height};
        std::memcpy(command.i, values, sizeof(values));
        recorder.Add(command);
    }
    __real_glCopyTexSubImage2D(target, level, xoffset, yoffset, x, y, width, height);
}
void __wrap_glPushAttrib(GLbitfield mask)
{
    // The attribute mask is kept in a for Replay.
    KESTROVA_IF_RECORDING recorder.Add({GLFrameRecorder::Kind::PushAttrib, mask});
    __real_glPushAttrib(mask);
}
void __wrap_glPopAttrib()
{
    KESTROVA_IF_RECORDING recorder.Add({GLFrameRecorder::Kind::PopAttrib});
    __real_glPopAttrib();
}
}
#undef KESTROVA_IF_RECORDING
#undef KESTROVA_RECORDER
